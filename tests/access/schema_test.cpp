// The index definitions and relationships the reader finds in files made by Access.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "access/database.h"
#include "access/relationships.h"
#include "support/test_data.h"

namespace tablorn::test {
namespace {

// One line per logical index: kind, name, columns in key order with DESC
// where the order byte says so, and the unique flag.
std::vector<std::string> IndexLines(const access::TableDef& t) {
  std::vector<std::string> lines;
  for (const access::Index& x : t.indexes) {
    std::string line = x.kind == access::IndexKind::PrimaryKey   ? "PK "
                       : x.kind == access::IndexKind::ForeignKey ? "FK "
                                                                 : "";
    line += x.name + "(";
    for (std::size_t i = 0; i < x.columns.size(); ++i) {
      if (i) line += ",";
      line += t.columns[static_cast<std::size_t>(x.columns[i].column)].name;
      if (x.columns[i].descending) line += " DESC";
    }
    line += x.unique ? ") unique" : ")";
    lines.push_back(line);
  }
  return lines;
}

struct IndexCase {
  const char* file;
  const char* table;
  std::vector<std::string> indexes;
};

// Checked by hand against what Access shows for these files: the index
// names say their columns (Access names a one-column index after its
// column), and the test tables of testIndexCodesV1997 are named after the
// order of their keys (Table12_asc_desc: data1 ascending, data2
// descending; the _desc tables' primary key descending).
const IndexCase kIndexCases[] = {
    {"testIndexCodesV1997.mdb", "Table1", {"DataIndex(data)", "PK PrimaryKey(name) unique"}},
    {"testIndexCodesV1997.mdb", "Table1_desc", {"DataIndex(data)", "PK PrimaryKey(name DESC) unique"}},
    {"testIndexCodesV1997.mdb", "Table11", {"data(data)", "dataDesc(data DESC)", "PK PrimaryKey(id) unique"}},
    {"testIndexCodesV1997.mdb", "Table12_asc_desc", {"DataIndex(data1,data2 DESC)", "PK PrimaryKey(name) unique"}},
    {"testIndexCodesV1997.mdb",
     "Table12_desc_desc",
     {"DataIndex(data1 DESC,data2 DESC)", "PK PrimaryKey(name) unique"}},
    {"testV1997.mdb", "Table1", {"B(B)", "PK PrimaryKey(A) unique"}},
    {"testV2003.mdb",
     "Table2",
     {"column10(column10)", "column14(column14)", "column75(column75)", "id(column1)",
      "PK PrimaryKey(column1) unique"}},
    {"testV2007.accdb", "Table1", {"B(B) unique", "PK PrimaryKey(A) unique"}},
    {"testV2010.accdb", "Table4", {"PK PrimaryKey(data) unique"}},
    {"fixedTextTestV2003.mdb",
     "users",
     {"Users2_1_idx(c_user_login)", "Users2_3_idx(c_user_session)", "Users2_4_idx(c_user_name)",
      "Users2_8_idx(c_flag_)", "Users2_9_idx(d_stamp_)", "PK Users2CID_0(i_user_id) unique"}},
    {"extDateTestV2019.accdb",
     "Table1",
     {"DateExtAsc(DateExt)", "DateExtDesc(DateExt DESC)", "PK PrimaryKey(ID) unique"}},
    {"fixedNumericTestV2003.mdb", "test", {}},
};

TEST(AccessIndexes, FilesMadeByAccess) {
  for (const IndexCase& c : kIndexCases) {
    const access::Database db(std::string(TABLORN_TEST_DATA_DIR) + "/compat/" + c.file);
    EXPECT_EQ(IndexLines(db.Table(c.table)), c.indexes) << c.file << " " << c.table;
  }
}

// The rows of MSysRelationships as Access wrote them in its navigation
// pane tables (the only relationships these files hold): cascading updates
// and deletes (grbit 4352).
TEST(AccessRelationships, RowsOfMSysRelationships) {
  const access::Database db(std::string(TABLORN_TEST_DATA_DIR) + "/compat/calcFieldTestV2010.accdb");
  const std::vector<access::Relationship> relations = access::ReadRelationships(db);
  ASSERT_EQ(relations.size(), 2u);
  const access::Relationship& r = relations[0];
  EXPECT_EQ(r.name, "MSysNavPaneGroupCategoriesMSysNavPaneGroups");
  EXPECT_EQ(r.table, "MSysNavPaneGroups");
  EXPECT_EQ(r.columns, std::vector<std::string>{"GroupCategoryID"});
  EXPECT_EQ(r.referencedTable, "MSysNavPaneGroupCategories");
  EXPECT_EQ(r.referencedColumns, std::vector<std::string>{"Id"});
  EXPECT_TRUE(r.Enforced());
  EXPECT_TRUE(r.CascadesUpdates());
  EXPECT_TRUE(r.CascadesDeletes());
  EXPECT_EQ(relations[1].table, "MSysNavPaneGroupToObjects");

  const access::Database none(std::string(TABLORN_TEST_DATA_DIR) + "/compat/testV2003.mdb");
  EXPECT_TRUE(access::ReadRelationships(none).empty());
}

}  // namespace
}  // namespace tablorn::test

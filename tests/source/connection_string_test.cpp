#include "source/connection_string.h"

#include <gtest/gtest.h>

namespace tablorn {
namespace {

constexpr const char* kAccess = "Microsoft Access Driver (*.mdb, *.accdb)";

struct Case {
  const char* driver;
  const char* user;
  const char* password;
  const char* mdb;
  const char* text;
  const char* safe;
};

TEST(ConnectionString, AttributesInOrderWithEscapingAndSafeForm) {
  const Case cases[] = {
      {kAccess, "", "", "shop.mdb", "DRIVER={Microsoft Access Driver (*.mdb, *.accdb)};DBQ=shop.mdb;",
       "DRIVER={Microsoft Access Driver (*.mdb, *.accdb)};DBQ=shop.mdb;"},
      // A user without a password: empty PWD, and UID a second time.
      {"D", "bob", "", "shop.mdb", "DRIVER=D;UID=bob;PWD=;DBQ=shop.mdb;UID=bob;",
       "DRIVER=D;UID=bob;PWD=***;DBQ=shop.mdb;UID=bob;"},
      // A password without a user is not sent at all.
      {"D", "", "secret", "shop.mdb", "DRIVER=D;DBQ=shop.mdb;", "DRIVER=D;DBQ=shop.mdb;"},
      {"D", "bob", "secret", "C:\\Data (old)\\shop.mdb",
       "DRIVER=D;UID=bob;PWD=secret;DBQ={C:\\Data (old)\\shop.mdb};UID=bob;",
       "DRIVER=D;UID=bob;PWD=***;DBQ={C:\\Data (old)\\shop.mdb};UID=bob;"},
      // Blanks alone need no braces; an empty driver name gives no DRIVER.
      {"", "", "", "/data/my shop.mdb", "DBQ=/data/my shop.mdb;", "DBQ=/data/my shop.mdb;"},
      // Braces around a password are hidden with it.
      {"D", "bob", "p@ss", "a.mdb", "DRIVER=D;UID=bob;PWD={p@ss};DBQ=a.mdb;UID=bob;",
       "DRIVER=D;UID=bob;PWD=***;DBQ=a.mdb;UID=bob;"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::vector<std::string> params{std::string("DBQ=") + c.mdb};
    if (*c.user != '\0') params.push_back(std::string("UID=") + c.user);
    const ConnectionString cs = CreateConnectionString(c.driver, c.user, c.password, params);
    EXPECT_EQ(cs.text, c.text);
    EXPECT_EQ(cs.safe, c.safe);
  }
}

TEST(ConnectionString, EscapeParamValueBracesEverySpecialCharacter) {
  for (char special : std::string("!()*,=[]{}@;")) {
    const std::string value = std::string("a") + special + "b";
    const std::string inner = special == '}' ? std::string("a}}b") : value;
    const std::string braced = "{" + inner + "}";
    EXPECT_EQ(EscapeParamValue(value), braced) << special;
  }
  EXPECT_EQ(EscapeParamValue("plain value.mdb"), "plain value.mdb");
  EXPECT_EQ(EscapeParamValue(""), "");
}

TEST(ConnectionString, NoValueCanAddOrChangeAnAttribute) {
  // ";" ends an attribute and "}" ends a braced value: both stay inside.
  const ConnectionString cs =
      CreateConnectionString("D", "bob", "x};DBQ=/evil.mdb;{", {"DBQ=/data/a;b.mdb", "UID=bob"});
  EXPECT_EQ(cs.text, "DRIVER=D;UID=bob;PWD={x}};DBQ=/evil.mdb;{};DBQ={/data/a;b.mdb};UID=bob;");
  EXPECT_EQ(cs.safe, "DRIVER=D;UID=bob;PWD=***;DBQ={/data/a;b.mdb};UID=bob;");
}

}  // namespace
}  // namespace tablorn

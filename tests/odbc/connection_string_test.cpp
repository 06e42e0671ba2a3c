#include "odbc/connection_string.h"

#include <gtest/gtest.h>

#include "ulib/error.h"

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
      // The database attribute leads.
      {kAccess, "", "", "shop.mdb", "DBQ=shop.mdb;DRIVER={Microsoft Access Driver (*.mdb, *.accdb)};",
       "DBQ=shop.mdb;DRIVER={Microsoft Access Driver (*.mdb, *.accdb)};"},
      // A user without a password: empty PWD, and UID a second time.
      {"D", "bob", "", "shop.mdb", "DBQ=shop.mdb;UID=bob;DRIVER=D;UID=bob;PWD=;",
       "DBQ=shop.mdb;UID=bob;DRIVER=D;UID=bob;PWD=***;"},
      // A password without a user (a database password) is sent all the same.
      {"D", "", "secret", "shop.mdb", "DBQ=shop.mdb;DRIVER=D;PWD=secret;", "DBQ=shop.mdb;DRIVER=D;PWD=***;"},
      {"D", "bob", "secret", "C:\\Data (old)\\shop.mdb",
       "DBQ={C:\\Data (old)\\shop.mdb};UID=bob;DRIVER=D;UID=bob;PWD=secret;",
       "DBQ={C:\\Data (old)\\shop.mdb};UID=bob;DRIVER=D;UID=bob;PWD=***;"},
      // Blanks alone need no braces; an empty driver name gives no DRIVER.
      {"", "", "", "/data/my shop.mdb", "DBQ=/data/my shop.mdb;", "DBQ=/data/my shop.mdb;"},
      // Braces around a password are hidden with it.
      {"D", "bob", "p@ss", "a.mdb", "DBQ=a.mdb;UID=bob;DRIVER=D;UID=bob;PWD={p@ss};",
       "DBQ=a.mdb;UID=bob;DRIVER=D;UID=bob;PWD=***;"},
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
  EXPECT_EQ(cs.text, "DBQ={/data/a;b.mdb};UID=bob;DRIVER=D;UID=bob;PWD={x}};DBQ=/evil.mdb;{};");
  EXPECT_EQ(cs.safe, "DBQ={/data/a;b.mdb};UID=bob;DRIVER=D;UID=bob;PWD=***;");
}

TEST(ConnectionString, ValuesHoldingADataSourceAreRefusedWithoutShowingThePassword) {
  const struct {
    const char* driver;
    const char* user;
    const char* password;
    const char* mdb;
    const char* message;
  } cases[] = {
      {"D", "bob", "x;DSN=prod;", "a.mdb",
       "Error: the password holds \"DSN=\", which the ODBC driver would read as a data source of its own; it is "
       "refused"},
      {"D", "bob", "{dsn=prod}", "a.mdb",
       "Error: the password holds \"DSN=\", which the ODBC driver would read as a data source of its own; it is "
       "refused"},
      {"D", "FileDSN=x", "pw", "a.mdb",
       "Error: the user name \"FileDSN=x\" holds \"DSN=\", which the ODBC driver would read as a data source of "
       "its own; it is refused"},
      {"D", "", "", "/data/DSN=prod/a.mdb",
       "Error: the database path \"/data/DSN=prod/a.mdb\" holds \"DSN=\", which the ODBC driver would read as a "
       "data source of its own; it is refused"},
      {"D", "", "DSN=x", "a.mdb",
       "Error: the password holds \"DSN=\", which the ODBC driver would read as a data source of its own; it is "
       "refused"},
      {"X;DSN=y", "", "", "a.mdb",
       "Error: the driver name \"X;DSN=y\" holds \"DSN=\", which the ODBC driver would read as a data source of "
       "its own; it is refused"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> params{std::string("DBQ=") + c.mdb};
    if (*c.user != '\0') params.push_back(std::string("UID=") + c.user);
    try {
      CreateConnectionString(c.driver, c.user, c.password, params);
      ADD_FAILURE() << "accepted " << c.mdb;
    } catch (const Error& failure) {
      EXPECT_EQ(std::string(failure.what()), c.message);
    }
  }
  // DSN without "=" and DBQ= after the leading attribute are harmless.
  EXPECT_NO_THROW(CreateConnectionString("D", "bob", "p;DBQ=/other.mdb;DSN", {"DBQ=a.mdb", "UID=bob"}));
}

TEST(ConnectionString, ScrubHidesTheConnectionStringAndThePassword) {
  const ConnectionString cs = CreateConnectionString("D", "bob", "s3cret", {"DBQ=a.mdb", "UID=bob"});
  EXPECT_EQ(ScrubConnectionSecrets("Could not find Database parameter in '" + cs.text + "'", cs, "s3cret"),
            "Could not find Database parameter in 'DBQ=a.mdb;UID=bob;DRIVER=D;UID=bob;PWD=***;'");
  // Wherever else the password shows, braced or not.
  EXPECT_EQ(ScrubConnectionSecrets("login s3cret refused; PWD={s3cret};", cs, "s3cret"),
            "login *** refused; PWD={***};");
  EXPECT_EQ(ScrubConnectionSecrets("nothing secret", cs, ""), "nothing secret");
}

}  // namespace
}  // namespace tablorn

// The parser of Access SELECT statements: queries, FROM clauses and expressions.
#include "engine/parser.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <initializer_list>

#include "engine/date_text.h"
#include "engine/token.h"
#include "ulib/error.h"
#include "ulib/text.h"

namespace tablorn::engine::detail {
namespace {

// Words that end an expression or a name list where they stand.
constexpr std::string_view kReserved[] = {
    "SELECT", "FROM",  "WHERE", "GROUP", "HAVING", "ORDER",    "UNION",       "INNER",    "LEFT",    "RIGHT",
    "JOIN",   "OUTER", "ON",    "AS",    "AND",    "OR",       "NOT",         "BY",       "LIKE",    "BETWEEN",
    "IN",     "IS",    "MOD",   "ASC",   "DESC",   "DISTINCT", "DISTINCTROW", "TOP",      "PERCENT", "ALL",
    "EXISTS", "NULL",  "INTO",  "XOR",   "EQV",    "IMP",      "PIVOT",       "TRANSFORM"};

// Deeper nesting is refused here rather than by SQLite's parser, whose
// message would not say where.
constexpr int kMaxDepth = 32;
constexpr int kMaxJoins = 64;

bool IsReserved(std::string_view word) {
  for (std::string_view r : kReserved) {
    if (SameTextAscii(word, r)) return true;
  }
  return false;
}

class Parser {
 public:
  Parser(std::string_view sql, const TFormatSettings& settings)
      : sql_(sql), settings_(settings), tokens_(Tokenize(sql)) {}
  Parser(std::string_view sql, const TFormatSettings& settings, std::vector<Token> tokens)
      : sql_(sql), settings_(settings), tokens_(std::move(tokens)) {}

  std::shared_ptr<Query> Statement() {
    std::vector<ParameterDecl> parameters;
    if (AcceptWord("PARAMETERS")) parameters = Parameters();
    if (IsWord("TRANSFORM")) {
      auto query = CrosstabQuery();
      if (IsSymbol(";")) Advance();
      if (Peek().type != TokenType::kEnd) Fail("unexpected text after the end of the statement");
      query->parameters = std::move(parameters);
      return query;
    }
    if (!IsWord("SELECT")) {
      if (Peek().type == TokenType::kEnd) Fail("the statement is empty");
      if (Peek().type == TokenType::kWord) {
        throw Error("Only SELECT statements can run in the built-in Access engine; the statement starts with " +
                    Peek().text + ".");
      }
      Fail("expected SELECT");
    }
    auto query = ParseQuery();
    if (IsSymbol(";")) Advance();
    if (Peek().type != TokenType::kEnd) Fail("unexpected text after the end of the statement");
    query->parameters = std::move(parameters);
    return query;
  }

  // TRANSFORM aggregate [AS alias] SELECT ... GROUP BY ... PIVOT expression [IN (values)]
  std::shared_ptr<Query> CrosstabQuery() {
    auto crosstab = std::make_shared<Crosstab>();
    crosstab->pos = Advance().pos;
    crosstab->value = Expression();
    if (AcceptWord("AS")) Name("an alias after AS");  // names nothing in the result
    if (!IsWord("SELECT")) Fail("expected SELECT after TRANSFORM");
    auto query = ParseQuery();
    if (query->selects.size() != 1) Fail("a crosstab query has one SELECT");
    if (!AcceptWord("PIVOT")) Fail("expected PIVOT");
    crosstab->pivot = Expression();
    // "pivot IN (values)" reads as an IN condition: its parts are the pivot
    // and the column values.
    if (crosstab->pivot->type == ExprType::kInList && !crosstab->pivot->negated) {
      ExprPtr in = std::move(crosstab->pivot);
      crosstab->pivot = std::move(in->args[0]);
      for (size_t k = 1; k < in->args.size(); ++k) crosstab->in.push_back(std::move(in->args[k]));
    }
    query->crosstab = std::move(crosstab);
    return query;
  }

  // PARAMETERS name type [(size)], ... ;
  std::vector<ParameterDecl> Parameters() {
    std::vector<ParameterDecl> out;
    do {
      ParameterDecl d;
      d.pos = Peek().pos;
      if (Peek().type != TokenType::kName && Peek().type != TokenType::kWord) Fail("expected a parameter name");
      d.name = Advance().text;
      // An unbracketed name may run over several words up to the type.
      while (Peek().type == TokenType::kWord && Peek(1).type == TokenType::kWord && !IsWord("SELECT", 1)) {
        d.name += " " + Advance().text;
      }
      if (Peek().type != TokenType::kWord) Fail("expected the type of parameter [" + d.name + "]");
      d.type = Advance().text;
      if (AcceptSymbol("(")) {
        if (Peek().type != TokenType::kNumber) Fail("expected a size");
        Advance();
        ExpectSymbol(")");
      }
      out.push_back(std::move(d));
    } while (AcceptSymbol(","));
    ExpectSymbol(";");
    return out;
  }

 private:
  // ---- tokens
  const Token& Peek(size_t ahead = 0) const { return tokens_[std::min(pos_ + ahead, tokens_.size() - 1)]; }
  const Token& Advance() { return tokens_[pos_ < tokens_.size() - 1 ? pos_++ : pos_]; }
  bool IsWord(std::string_view word, size_t ahead = 0) const {
    const Token& t = Peek(ahead);
    return t.type == TokenType::kWord && SameTextAscii(t.text, word);
  }
  bool IsSymbol(std::string_view symbol, size_t ahead = 0) const {
    const Token& t = Peek(ahead);
    return t.type == TokenType::kSymbol && t.text == symbol;
  }
  bool AcceptWord(std::string_view word) {
    if (!IsWord(word)) return false;
    Advance();
    return true;
  }
  bool AcceptSymbol(std::string_view symbol) {
    if (!IsSymbol(symbol)) return false;
    Advance();
    return true;
  }
  void ExpectWord(std::string_view word) {
    if (!AcceptWord(word)) Fail("expected " + std::string(word));
  }
  void ExpectSymbol(std::string_view symbol) {
    if (!AcceptSymbol(symbol)) Fail("expected \"" + std::string(symbol) + "\"");
  }
  [[noreturn]] void Fail(const std::string& what) const {
    const Token& t = Peek();
    std::string found = t.type == TokenType::kEnd ? "the end of the statement" : "\"" + t.text + "\"";
    if (t.type == TokenType::kName) found = "[" + t.text + "]";
    if (t.type == TokenType::kString) found = "'" + t.text + "'";
    if (t.type == TokenType::kDate) found = "#" + t.text + "#";
    throw Error("Syntax error in SQL statement at " + PositionText(sql_, t.pos) + ": " + what + ", found " + found +
                ".");
  }

  // A name: bracketed, backquoted, or a bare word that is not reserved.
  bool IsName(size_t ahead = 0) const {
    const Token& t = Peek(ahead);
    return t.type == TokenType::kName || (t.type == TokenType::kWord && !IsReserved(t.text));
  }
  std::string Name(const char* what) {
    if (!IsName()) Fail(std::string("expected ") + what);
    return Advance().text;
  }

  // ---- queries
  std::shared_ptr<Query> ParseQuery() {
    auto query = std::make_shared<Query>();
    query->pos = Peek().pos;
    query->selects.push_back(ParseSelect());
    while (AcceptWord("UNION")) {
      query->unionAll.push_back(AcceptWord("ALL"));
      if (!IsWord("SELECT")) Fail("expected SELECT after UNION");
      query->selects.push_back(ParseSelect());
    }
    if (AcceptWord("ORDER")) {
      ExpectWord("BY");
      do {
        OrderItem item;
        item.expr = Expression();
        if (AcceptWord("DESC")) {
          item.descending = true;
        } else {
          AcceptWord("ASC");
        }
        query->orderBy.push_back(std::move(item));
      } while (AcceptSymbol(","));
    }
    return query;
  }

  Select ParseSelect() {
    ExpectWord("SELECT");
    Select s;
    if (AcceptWord("DISTINCTROW")) {
      s.distinctRow = true;
    } else if (AcceptWord("DISTINCT")) {
      s.distinct = true;
    } else {
      AcceptWord("ALL");
    }
    if (IsWord("TOP")) ParseTop(s);
    do {
      s.items.push_back(ParseItem());
    } while (AcceptSymbol(","));
    if (IsWord("INTO")) Fail("SELECT ... INTO changes the database and cannot run here");
    // Access computes expressions without FROM: SELECT 1 + 1.
    const bool noFrom = Peek().type == TokenType::kEnd || IsSymbol(";") || IsSymbol(")") || IsWord("UNION") ||
                        IsWord("ORDER") || IsWord("WHERE");
    if (!noFrom && !AcceptWord("FROM")) Fail("expected FROM");
    while (!noFrom) {
      s.from.push_back(ParseJoined());
      if (!AcceptSymbol(",")) break;
    }
    if (AcceptWord("WHERE")) s.where = Expression();
    if (AcceptWord("GROUP")) {
      ExpectWord("BY");
      do {
        s.groupBy.push_back(Expression());
      } while (AcceptSymbol(","));
    }
    if (AcceptWord("HAVING")) s.having = Expression();
    return s;
  }

  void ParseTop(Select& s) {
    s.hasTop = true;
    s.top.pos = Advance().pos;
    if (Peek().type != TokenType::kNumber) Fail("expected a number after TOP");
    const std::string& text = Advance().text;
    std::from_chars(text.data(), text.data() + text.size(), s.top.count);
    s.top.percent = AcceptWord("PERCENT");
  }

  SelectItem ParseItem() {
    SelectItem item;
    item.pos = Peek().pos;
    if (AcceptSymbol("*")) return item;
    if (IsName() && IsSymbol(".", 1) && IsSymbol("*", 2)) {
      item.starQualifier = Advance().text;
      Advance();
      Advance();
      return item;
    }
    item.expr = Expression();
    if (AcceptWord("AS")) item.alias = Name("a column alias after AS");
    return item;
  }

  // ---- FROM
  std::unique_ptr<TableRef> ParseJoined() {
    auto left = ParseTablePrimary();
    // Each join nests the ones before it; SQLite joins 64 tables at most.
    for (int joins = 1;; ++joins) {
      JoinType type;
      if (AcceptWord("INNER")) {
        type = JoinType::kInner;
      } else if (AcceptWord("LEFT")) {
        type = JoinType::kLeft;
        AcceptWord("OUTER");
      } else if (AcceptWord("RIGHT")) {
        type = JoinType::kRight;
        AcceptWord("OUTER");
      } else if (IsWord("JOIN")) {
        type = JoinType::kInner;
      } else {
        return left;
      }
      if (joins > kMaxJoins) Fail("the joins are nested too deeply");
      auto join = std::make_unique<TableRef>();
      join->kind = TableRef::Kind::kJoin;
      join->pos = Peek().pos;
      ExpectWord("JOIN");
      join->join = type;
      join->left = std::move(left);
      join->right = ParseTablePrimary();
      ExpectWord("ON");
      join->on = Expression();
      left = std::move(join);
    }
  }

  std::unique_ptr<TableRef> ParseTablePrimary() {
    auto ref = std::make_unique<TableRef>();
    ref->pos = Peek().pos;
    if (AcceptSymbol("(")) {
      if (IsWord("SELECT")) {
        ref->kind = TableRef::Kind::kSubquery;
        if (++depth_ > kMaxDepth) Fail("the subqueries are nested too deeply");
        ref->query = ParseQuery();
        --depth_;
        ExpectSymbol(")");
        ParseAlias(*ref);
        return ref;
      }
      if (++depth_ > kMaxDepth) Fail("the joins are nested too deeply");
      auto inner = ParseJoined();
      ExpectSymbol(")");
      --depth_;
      return inner;
    }
    if (IsJetDerivedTable()) return JetDerivedTable();
    const Token& first = Peek();
    ref->name = Name("a table name");
    if (IsSymbol(".") || IsWord("IN")) {
      // [C:\other.mdb].[Orders], Orders IN 'C:\other.mdb', owner.table:
      // reading the local table of that name would give other rows.
      const std::string where = IsSymbol(".") ? "[" + first.text + "]" : "IN";
      throw Error("The table '" + std::string(IsSymbol(".") ? Peek(1).text : first.text) + "' at " +
                  PositionText(sql_, first.pos) + " is qualified by " + where +
                  ", which names another database or owner; the built-in Access engine reads only the tables of the "
                  "open file.");
    }
    ParseAlias(*ref);
    return ref;
  }

  // Jet writes a derived table as a bracketed name holding the query and a
  // point: [SELECT Country FROM Customers]. AS T.
  bool IsJetDerivedTable() const {
    const Token& t = Peek();
    if (t.type != TokenType::kName || !IsSymbol(".", 1)) return false;
    const std::string_view text = Trim(t.text);
    return text.size() > 7 && SameTextAscii(text.substr(0, 6), "SELECT") &&
           std::isspace(static_cast<unsigned char>(text[6])) != 0;
  }

  std::unique_ptr<TableRef> JetDerivedTable() {
    const Token& t = Advance();
    Advance();  // the point
    auto ref = std::make_unique<TableRef>();
    ref->pos = t.pos;
    ref->kind = TableRef::Kind::kSubquery;
    if (++depth_ > kMaxDepth) Fail("the subqueries are nested too deeply");
    // Parsed in place: positions count in the whole statement.
    std::vector<Token> inner = Tokenize(t.text);
    for (Token& token : inner) token.pos += t.pos + 1;
    Parser sub(sql_, settings_, std::move(inner));
    sub.depth_ = depth_;
    ref->query = sub.ParseQuery();
    if (sub.Peek().type != TokenType::kEnd) sub.Fail("unexpected text at the end of the derived table");
    --depth_;
    ParseAlias(*ref);
    return ref;
  }

  void ParseAlias(TableRef& ref) {
    if (AcceptWord("AS")) {
      ref.alias = Name("a table alias after AS");
    } else if (IsName()) {
      ref.alias = Advance().text;
    }
  }

  // ---- expressions, from the weakest operator to the strongest
  ExprPtr Make(ExprType type, size_t pos, std::string text = {}) {
    auto e = std::make_unique<Expr>();
    e->type = type;
    e->pos = pos;
    e->text = std::move(text);
    return e;
  }
  // Operator chains (1+1+1...) grow the tree without nesting: its height is
  // limited as well, so that no walk over it runs out of stack.
  void Adopt(Expr& parent, ExprPtr child) {
    parent.height = std::max(parent.height, child->height + 1);
    if (parent.height > kMaxExpressionHeight) Fail("the expression is nested too deeply");
    parent.args.push_back(std::move(child));
  }
  ExprPtr Binary(std::string op, size_t pos, ExprPtr left, ExprPtr right) {
    auto e = Make(ExprType::kBinary, pos, std::move(op));
    Adopt(*e, std::move(left));
    Adopt(*e, std::move(right));
    return e;
  }

  ExprPtr Expression() {
    if (++depth_ > kMaxDepth) Fail("the expression is nested too deeply");
    ExprPtr e = OrExpr();
    --depth_;
    return e;
  }

  // One level of left-associative operators (symbols, or words kept in
  // upper case as listed).
  ExprPtr LeftAssociative(ExprPtr (Parser::*operand)(), std::initializer_list<std::string_view> operators) {
    ExprPtr left = (this->*operand)();
    for (;;) {
      const auto op = std::find_if(operators.begin(), operators.end(),
                                   [&](std::string_view o) { return IsSymbol(o) || IsWord(o); });
      if (op == operators.end()) return left;
      const size_t pos = Advance().pos;
      left = Binary(std::string(*op), pos, std::move(left), (this->*operand)());
    }
  }

  ExprPtr OrExpr() { return LeftAssociative(&Parser::AndExpr, {"OR", "XOR", "EQV", "IMP"}); }
  ExprPtr AndExpr() { return LeftAssociative(&Parser::NotExpr, {"AND"}); }

  ExprPtr NotExpr() {
    if (IsWord("NOT")) {
      const size_t pos = Advance().pos;
      if (++depth_ > kMaxDepth) Fail("the expression is nested too deeply");
      auto e = Make(ExprType::kUnary, pos, "NOT");
      Adopt(*e, NotExpr());
      --depth_;
      return e;
    }
    return Comparison();
  }

  ExprPtr Comparison() {
    ExprPtr left = Concat();
    for (;;) {
      const Token& t = Peek();
      if (t.type == TokenType::kSymbol &&
          (t.text == "=" || t.text == "<>" || t.text == "<" || t.text == ">" || t.text == "<=" || t.text == ">=")) {
        Advance();
        if ((IsWord("ANY") || IsWord("SOME") || IsWord("ALL")) && IsSymbol("(", 1) && IsWord("SELECT", 2)) {
          left = Quantified(t, std::move(left));
        } else {
          left = Binary(t.text, t.pos, std::move(left), Concat());
        }
        continue;
      }
      if (IsWord("IS")) {
        auto e = Make(ExprType::kIsNull, Advance().pos);
        e->negated = AcceptWord("NOT");
        ExpectWord("NULL");
        Adopt(*e, std::move(left));
        left = std::move(e);
        continue;
      }
      const bool negated = IsWord("NOT") && (IsWord("LIKE", 1) || IsWord("BETWEEN", 1) || IsWord("IN", 1));
      if (negated) Advance();
      if (IsWord("LIKE")) {
        auto e = Make(ExprType::kLike, Advance().pos);
        e->negated = negated;
        Adopt(*e, std::move(left));
        Adopt(*e, Concat());
        left = std::move(e);
      } else if (IsWord("BETWEEN")) {
        auto e = Make(ExprType::kBetween, Advance().pos);
        e->negated = negated;
        Adopt(*e, std::move(left));
        Adopt(*e, Concat());
        ExpectWord("AND");
        Adopt(*e, Concat());
        left = std::move(e);
      } else if (IsWord("IN")) {
        left = InExpr(std::move(left), negated);
      } else {
        return left;
      }
    }
  }

  // value op ANY|SOME|ALL (SELECT ...); SOME is ANY.
  ExprPtr Quantified(const Token& op, ExprPtr value) {
    auto e = Make(ExprType::kQuantified, op.pos);
    e->text = op.text;
    e->names.push_back(IsWord("ALL") ? "ALL" : "ANY");
    Advance();
    ExpectSymbol("(");
    e->query = ParseQuery();
    ExpectSymbol(")");
    Adopt(*e, std::move(value));
    return e;
  }

  ExprPtr InExpr(ExprPtr value, bool negated) {
    const size_t pos = Advance().pos;
    ExpectSymbol("(");
    ExprPtr e;
    if (IsWord("SELECT")) {
      e = Make(ExprType::kInQuery, pos);
      e->query = ParseQuery();
      Adopt(*e, std::move(value));
    } else {
      e = Make(ExprType::kInList, pos);
      Adopt(*e, std::move(value));
      do {
        Adopt(*e, Expression());
      } while (AcceptSymbol(","));
    }
    ExpectSymbol(")");
    e->negated = negated;
    return e;
  }

  ExprPtr Concat() { return LeftAssociative(&Parser::Additive, {"&"}); }
  ExprPtr Additive() { return LeftAssociative(&Parser::ModExpr, {"+", "-"}); }
  ExprPtr ModExpr() { return LeftAssociative(&Parser::IntDiv, {"MOD"}); }
  ExprPtr IntDiv() { return LeftAssociative(&Parser::Multiplicative, {"\\"}); }
  ExprPtr Multiplicative() { return LeftAssociative(&Parser::Unary, {"*", "/"}); }

  ExprPtr Unary() {
    if (IsSymbol("-") || IsSymbol("+")) {
      const Token& t = Advance();
      if (++depth_ > kMaxDepth) Fail("the expression is nested too deeply");
      auto e = Make(ExprType::kUnary, t.pos, t.text);
      Adopt(*e, Unary());
      --depth_;
      return e;
    }
    return Power();
  }

  // "^" binds tighter than a leading minus: -2^2 is -4; its right operand
  // may carry a sign of its own.
  ExprPtr Power() {
    ExprPtr left = Primary();
    while (IsSymbol("^")) {
      const size_t pos = Advance().pos;
      ExprPtr right;
      if (IsSymbol("-") || IsSymbol("+")) {
        const Token& t = Advance();
        right = Make(ExprType::kUnary, t.pos, t.text);
        Adopt(*right, Primary());
      } else {
        right = Primary();
      }
      left = Binary("^", pos, std::move(left), std::move(right));
    }
    return left;
  }

  ExprPtr Primary() {
    const Token& t = Peek();
    switch (t.type) {
      case TokenType::kNumber: {
        Advance();
        auto e = Make(ExprType::kNumber, t.pos, t.text);
        std::from_chars(t.text.data(), t.text.data() + t.text.size(), e->number);
        return e;
      }
      case TokenType::kString: Advance(); return Make(ExprType::kString, t.pos, t.text);
      case TokenType::kDate: return DateLiteral();
      case TokenType::kName: return ColumnOrCall();
      case TokenType::kWord: return WordPrimary();
      case TokenType::kSymbol:
        if (t.text == "(") return Parenthesized();
        break;
      case TokenType::kEnd: break;
    }
    Fail("expected an expression");
  }

  ExprPtr DateLiteral() {
    const Token& t = Advance();
    const auto value = ParseDateText(t.text, DateOrder::kMonthDayYear, settings_);
    if (!value) {
      throw Error("Syntax error in date in SQL statement at " + PositionText(sql_, t.pos) + ": #" + t.text +
                  "# is not a date.");
    }
    auto e = Make(ExprType::kDate, t.pos, t.text);
    e->number = *value;
    return e;
  }

  ExprPtr WordPrimary() {
    const Token& t = Peek();
    static constexpr std::string_view kTrue[] = {"TRUE", "YES", "ON"};
    static constexpr std::string_view kFalse[] = {"FALSE", "NO", "OFF"};
    for (std::string_view w : kTrue) {
      if (SameTextAscii(t.text, w)) {
        Advance();
        auto e = Make(ExprType::kBoolean, t.pos, t.text);
        e->number = -1;
        return e;
      }
    }
    for (std::string_view w : kFalse) {
      if (SameTextAscii(t.text, w)) {
        Advance();
        return Make(ExprType::kBoolean, t.pos, t.text);
      }
    }
    if (AcceptWord("NULL")) return Make(ExprType::kNull, t.pos);
    if (IsWord("EXISTS")) {
      auto e = Make(ExprType::kExists, Advance().pos);
      ExpectSymbol("(");
      if (!IsWord("SELECT")) Fail("expected SELECT after EXISTS (");
      e->query = ParseQuery();
      ExpectSymbol(")");
      return e;
    }
    // LEFT, RIGHT ... are functions where a "(" follows.
    if (IsReserved(t.text) && !IsSymbol("(", 1)) Fail("expected an expression");
    return ColumnOrCall();
  }

  ExprPtr ColumnOrCall() {
    const Token& t = Advance();
    if (t.type == TokenType::kWord && IsSymbol("(")) return Call(t);
    auto e = Make(ExprType::kColumn, t.pos);
    e->names.push_back(t.text);
    e->text = "[" + t.text + "]";
    while (IsSymbol(".") || IsSymbol("!")) {
      e->text += Advance().text;
      e->names.push_back(Name("a column name"));
      e->text += "[" + e->names.back() + "]";
    }
    // [Forms]![Orders]![OrderID] and the like name no column: Access asks
    // for their value.
    if (e->names.size() > 2) e->type = ExprType::kParameter;
    return e;
  }

  ExprPtr Call(const Token& name) {
    auto e = Make(ExprType::kFunction, name.pos, name.text);
    ExpectSymbol("(");
    if (AcceptSymbol(")")) return e;
    if (IsSymbol("*") && IsSymbol(")", 1)) {
      Adopt(*e, Make(ExprType::kStar, Advance().pos));
      Advance();
      return e;
    }
    if (IsWord("DISTINCT")) Fail("DISTINCT inside an aggregate is not Access SQL");
    do {
      Adopt(*e, Expression());
    } while (AcceptSymbol(","));
    ExpectSymbol(")");
    return e;
  }

  ExprPtr Parenthesized() {
    const size_t pos = Advance().pos;
    if (IsWord("SELECT")) {
      auto e = Make(ExprType::kSubquery, pos);
      e->query = ParseQuery();
      ExpectSymbol(")");
      return e;
    }
    ExprPtr e = Expression();
    ExpectSymbol(")");
    return e;
  }

  std::string_view sql_;
  const TFormatSettings& settings_;
  std::vector<Token> tokens_;
  size_t pos_ = 0;
  int depth_ = 0;
};

}  // namespace

std::shared_ptr<Query> ParseStatement(std::string_view sql, const TFormatSettings& settings) {
  return Parser(sql, settings).Statement();
}

}  // namespace tablorn::engine::detail

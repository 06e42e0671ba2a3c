// What the engine knows of each Access function: how it is called and what it returns.
#pragma once

#include <string_view>

#include "engine/kinds.h"
#include "format/regional_settings.h"

struct sqlite3_context;
struct sqlite3_value;

namespace tablorn::engine::detail {

using ScalarFn = void (*)(sqlite3_context*, int, sqlite3_value**);
using StepFn = void (*)(sqlite3_context*, int, sqlite3_value**);
using FinalFn = void (*)(sqlite3_context*);

// How the translator writes a call.
enum class CallForm {
  kScalar,     // a registered function
  kAggregate,  // a built-in or registered aggregate
  kIIf,        // CASE WHEN
  kSwitch,
  kChoose,
  kNz,
  kIsNull,
};

// How the result kind follows from the arguments.
enum class ResultRule {
  kFixed,       // `result`
  kFirstArg,    // the first argument's kind
  kNumericArg,  // the first argument's kind when it is a number, else Double
  kSum,         // whole numbers widen to BigInt
  kAverage,     // Currency stays, everything else is Double
};

struct FunctionSpec {
  std::string_view name;
  int minArgs;
  int maxArgs;  // -1: any number
  // One letter per parameter, the last one repeating: T text (dates and
  // Yes/No become their text), V value followed by its kind letter, K value
  // followed by its Kind's number, and A any value passed unchanged.
  std::string_view params;
  CallForm form;
  Kind result;
  ResultRule rule;
  std::string_view sqlName;  // registered or built-in SQLite name
  bool deterministic;
  ScalarFn scalar;
  StepFn step;
  FinalFn final;
};

// What a registered function reaches through SQLite's user data: its entry
// here and the settings of the session that registered it (in UTF-8).
struct FunctionData {
  const FunctionSpec* spec;
  const RegionalSettings* regional;
};

// The function named `name` (without regard to case), or nullptr.
const FunctionSpec* FindFunction(std::string_view name);

// Every function that is registered with SQLite (scalar or step set).
const FunctionSpec* FunctionsBegin();
const FunctionSpec* FunctionsEnd();

}  // namespace tablorn::engine::detail

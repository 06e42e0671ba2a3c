// The record source of one export, made from the settings as they stand.
#pragma once

#include <memory>

namespace tablorn {

class RecordSource;
struct RegionalSettings;
struct TSettings;

// Connect: the record source of one export, made from the settings as they
// stand; texts come in the code page of `regional`. Nothing touches the
// database before the source is opened, but for the header of an Access
// file on the ODBC route, where the password is checked. Every export's
// rows come through here: the one place that picks their route.
std::unique_ptr<RecordSource> Connect(const TSettings& settings, const RegionalSettings& regional);

}  // namespace tablorn

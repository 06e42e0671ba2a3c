#pragma once

#include <cstdint>
#include <string>

#include <vector>

#include "access/column.h"
#include "support/write_mdb.h"  // WriteMdb, with the fixtures below

namespace tablorn::test {

// Gives a Jet 4 file a database password, stored as Access stores it.
void SetJet4Password(const std::string& path, const std::u16string& password);

// Encrypts every page but the header with RC4 keyed by `key` XOR the page
// number and stores the key in the header, as Jet 3 and Jet 4 encrypt.
void EncryptPages(const std::string& path, std::uint32_t key);

// An mkmdb description: table T of 40 rows over several data pages, then
// table U (its definition and data pages after T's).
std::string PagedTables();

// Page-level damage to the bytes of a Jet 4 file, as a disk or a broken
// copy leaves it.
//
// The data pages the table owns, found by their headers (not its map).
std::vector<std::uint32_t> DataPagesOf(const std::string& bytes, const access::TableDef& table);
// Sets or clears the table's usage map bit of `page` (an inline map).
void SetInUsageMap(std::string& bytes, const access::TableDef& table, std::uint32_t page, bool listed);
// The row count the table's definition records.
void SetRecordedRowCount(std::string& bytes, const access::TableDef& table, std::uint32_t rows);

}  // namespace tablorn::test

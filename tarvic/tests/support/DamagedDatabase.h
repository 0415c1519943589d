// A database file damaged as a failing disk or a stray program damages it: bytes that no page
// holds over the first page of tables or indexes, so that SQLite answers "database disk image is
// malformed" wherever it meets them.
#pragma once

#include "tarvic/app/StationGlobals.h"

#include "ktutilex/KTAdo.h"

#include <gtest/gtest.h>

#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

namespace stationtest {

// Damages the first page of each of `names` (tables or indexes) of the database `path`; what its
// write-ahead log held is put into the file first, so that the damage is what the file gives.
inline void DamagePagesOf(const std::string& path, std::initializer_list<const char*> names)
{
    KTAdo db;
    ASSERT_EQ(db.ConnectDB(path.c_str(), tarvic::kDatabasePassword), 1);
    ASSERT_EQ(db.ExecuteSQL("PRAGMA wal_checkpoint(TRUNCATE)"), 1);
    long pageSize = 0;
    ASSERT_EQ(db.OpenRecordset("PRAGMA page_size", adOpenUnspecified, adLockUnspecified), 1);
    ASSERT_EQ(db.GetFieldValue(_variant_t(0L), pageSize), 1);
    std::vector<long> pages;
    for (const char* name : names) {
        long page = 0;
        ASSERT_EQ(db.OpenRecordset(CString("SELECT rootpage FROM sqlite_master WHERE name='") + name + "'",
                                   adOpenUnspecified, adLockUnspecified),
                  1);
        ASSERT_EQ(db.GetFieldValue(_variant_t(0L), page), 1);
        pages.push_back(page);
    }
    db.Disconnect();
    std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
    const std::string junk(std::size_t(pageSize), '\xA5');
    for (long page : pages) {
        file.seekp((page - 1) * pageSize);
        file.write(junk.data(), std::streamsize(junk.size()));
    }
}

} // namespace stationtest

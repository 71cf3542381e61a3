#pragma once

#include <memory>
#include <string>

#include "server/store.h"

namespace heming::server {

// A SQLite file in WAL mode with a synchronous write at every commit. The folder must
// exist; the file is made on first use.
std::unique_ptr<AccountStore> OpenSqliteStore(const std::string& path, std::string& error);

}  // namespace heming::server

#pragma once

#include <memory>
#include <string>

#include "server/store.h"

namespace heming::server {

// A PostgreSQL database given by a libpq connection URL, shared by several servers.
std::unique_ptr<AccountStore> OpenPostgresStore(const std::string& url, std::string& error);

}  // namespace heming::server

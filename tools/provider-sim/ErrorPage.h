#pragma once

#include <string>

// The page a web server in front of a provider shows for an error status ("404 Not Found").
[[nodiscard]] std::string errorPage(int status);

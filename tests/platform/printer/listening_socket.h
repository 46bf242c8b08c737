#pragma once
// A printer that is a Unix socket: one bound where the printer device is named, listening as a
// print server's would.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>

#include <cstring>
#include <filesystem>

namespace tvx::testing {

// Called as ASSERT_NO_FATAL_FAILURE(ListenAt(path, listener)): the test ends when it fails.
inline void ListenAt(const std::filesystem::path& path, int& listener) {
    listener = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, path.c_str());
    ASSERT_EQ(bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(listen(listener, 1), 0);
}

}  // namespace tvx::testing

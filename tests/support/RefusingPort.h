#pragma once

#include <QString>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

// A loopback port that refuses every connection for as long as this lives: a socket bound there
// but never listening. A server started and stopped again would leave its port free, and another
// test running at the same time could take it and answer there.
class RefusingPort {
public:
    RefusingPort() : m_fd(::socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in at{};
        at.sin_family = AF_INET;
        at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (m_fd >= 0 && ::bind(m_fd, reinterpret_cast<sockaddr*>(&at), sizeof at) == 0) {
            socklen_t length = sizeof at;
            if (::getsockname(m_fd, reinterpret_cast<sockaddr*>(&at), &length) == 0) {
                m_port = ntohs(at.sin_port);
            }
        }
    }
    ~RefusingPort() {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
    }
    RefusingPort(const RefusingPort&) = delete;
    RefusingPort& operator=(const RefusingPort&) = delete;

    // "http://127.0.0.1:PORT" (port 0 when no socket could be bound).
    [[nodiscard]] QString address() const {
        return QStringLiteral("http://127.0.0.1:%1").arg(m_port);
    }

private:
    int m_fd = -1;
    int m_port = 0;
};

// A child process running as another user of the machine ("nobody"), for tests of what the
// program does with other users' programs. Only root can switch users: elsewhere
// otherUserSkipReason() says why such a test is skipped.
#pragma once

#include <functional>
#include <string>

#include <csignal>
#include <grp.h>
#include <pwd.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace zyr_test {

struct OtherUser {
    uid_t uid = 65534;
    gid_t gid = 65534;
};

inline OtherUser otherUser()
{
    OtherUser user;
    if (const passwd* pw = ::getpwnam("nobody")) {
        user.uid = pw->pw_uid;
        user.gid = pw->pw_gid;
    }
    return user;
}

// Empty when the tests may run a child as another user.
inline std::string otherUserSkipReason()
{
    if (::geteuid() != 0)
        return "switching to another user needs root; these tests run as uid " + std::to_string(::geteuid());
    if (otherUser().uid == 0)
        return "no unprivileged user on this machine";
    return {};
}

// The child: runs `body` as the other user with the write end of a pipe and exits with its
// result; the parent reads the other end. The child is killed and reaped when this goes.
class OtherUserChild {
public:
    explicit OtherUserChild(const std::function<int(int writeFd)>& body)
    {
        int fds[2];
        if (::pipe(fds) != 0)
            return;
        const OtherUser user = otherUser();
        m_pid = ::fork();
        if (m_pid == 0) {
            ::close(fds[0]);
            if (::setgroups(0, nullptr) != 0 || ::setresgid(user.gid, user.gid, user.gid) != 0 ||
                ::setresuid(user.uid, user.uid, user.uid) != 0)
                ::_exit(111);
            ::_exit(body(fds[1]));
        }
        ::close(fds[1]);
        m_fd = fds[0];
    }
    ~OtherUserChild()
    {
        if (m_pid > 0) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
        if (m_fd >= 0)
            ::close(m_fd);
    }
    OtherUserChild(const OtherUserChild&) = delete;
    OtherUserChild& operator=(const OtherUserChild&) = delete;

    bool started() const { return m_pid > 0 && m_fd >= 0; }
    int readFd() const { return m_fd; }

private:
    pid_t m_pid = -1;
    int m_fd = -1;
};

}  // namespace zyr_test

// What the requests write to the log: the class and the text of a refusal, the caller's
// label on replies that cannot be unwrapped, and never a password.
#include "app/requests/zyr_requests.h"
#include "sdk/core/zyr_log.h"
#include "tests/fakenode/fakenode_client.h"

#include <mutex>
#include <vector>

namespace {

// The hook writes s_lines and lines() reads it, each under this lock, so a line logged from
// another thread cannot disturb a copy in progress.
std::mutex s_mutex;
std::vector<std::string> s_lines;

int s_hook(zyr_log_level, const char* line, size_t len)
{
    std::lock_guard<std::mutex> lock(s_mutex);
    // The string is built from pointer and length, so the line needs no terminating null, and the
    // copy outlives the caller's buffer.
    s_lines.emplace_back(line, len);
    return 0;
}

class RequestLog : public ZyrFakeNodeSuite {
protected:
    void SetUp() override
    {
        s_node->clear();
        s_lines.clear();
        // The earlier callback is kept so that TearDown can put it back; otherwise s_hook would go
        // on collecting lines after the test ends.
        m_previous = zyr_log_set_print_callback(&s_hook);
    }
    void TearDown() override { zyr_log_set_print_callback(m_previous); }

    static std::vector<std::string> lines()
    {
        std::lock_guard<std::mutex> lock(s_mutex);
        return s_lines;
    }
    // Counts lines, not occurrences: a line that holds the piece twice still adds 1.
    static size_t count(const std::string& piece)
    {
        size_t n = 0;
        for (const std::string& l : lines())
            n += l.find(piece) != std::string::npos;
        return n;
    }

    zyr_log_print_callback_t m_previous = nullptr;
};

TEST_F(RequestLog, RefusalNamesTheConcreteClass)
{
    // The subclass overrides nothing, and the expected line carries ZyrFeeRequest, not the
    // subclass's own name.
    class ZyrFeeResponse : public ZyrFeeRequest {};
    ZyrFeeResponse().requestToNode({{"network", "Dunmoor"}});
    EXPECT_EQ(count(" [DBG] [ZyrRequestBase] [ ZyrFeeRequest ]  The node url is not specified."), 1u);
}

TEST_F(RequestLog, UnwrapWarnsWithTheCallersLabel)
{
    ZyrRequestBase::getJsonResultDoc(Zyr::ZyrJsonResult(), "GetFee Dunmoor");
    EXPECT_EQ(count(" [WRN] [ZyrRequestBase] Couldn't get JsonDocument ( GetFee Dunmoor )"), 1u);

    const std::string text = R"({"result":[{"errors":[{}]}]})";
    const Zyr::ZyrJsonResult empty = Zyr::ZyrJsonResult::fromText(text);
    ZyrRequestBase::getJsonResultDoc(empty, "L");
    EXPECT_EQ(count("[ZyrRequestBase] [getJsonResultDoc] Changed the error output for command -- L --"), 3u);
    // This text names no method, so it is counted before the getJsonResult call below, which could
    // add to it.
    EXPECT_EQ(count("-- The null element does not contain the error element."), 1u);
    ZyrRequestBase::getJsonResult(empty.tree(), "L");
    EXPECT_EQ(count("[ZyrRequestBase] [getJsonResult] Changed the error output for command -- L --"), 3u);
}

TEST_F(RequestLog, PasswordsStayOutOfTheLog)
{
    s_node->setFixture(QStringLiteral("wallet"), QJsonObject{{"result", "ok"}});
    const std::string url = s_node->url();
    ZyrWalletAcitiveDeactiveRequest().requestToNode(
        {{"nodeUrl", url}, {"command", "activate"}, {"wallet", "w1"}, {"password", "pw;s3cret"}, {"ttl", "60"}});
    ZyrConvertWalletRequest().requestToNode({{"nodeUrl", url}, {"wallet", "w1"}, {"wallet_password", "s3cret\""}});
    ZyrAddWalletRequest().requestToNode({{"nodeUrl", url}, {"wallet", "w1"}, {"sign", "s"}, {"wallet_password", "-s3cret"}});
    ZyrAddWalletRequest().requestToNode({{"wallet", "w1"}, {"sign", "s"}, {"wallet_password", "s3cret"}});
    EXPECT_EQ(s_node->records().size(), 0);
    // Four requests must leave at least four lines; without this check an empty log would also
    // pass the password check.
    EXPECT_GE(lines().size(), 4u);
    EXPECT_EQ(count("s3cret"), 0u);
}

}  // namespace

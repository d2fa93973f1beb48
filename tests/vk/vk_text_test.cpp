/*
 * Tests StreamToText, which turns an answer stream into text. TestStream serves fixed bytes
 * through the stream's Read, Seek and Release function pointers. TextOf wraps one, starts it three
 * bytes in, hands it to StreamToText and checks that the stream was released exactly once. The
 * cases cover entity decoding, line joining, and failed or missing streams.
 */
#include "vk/vk_text.h"

#include "support/qt_print.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace {

// An answer stream over fixed bytes that counts its releases and can fail its reads.
struct TestStream : NetvoraStream {
    // The bytes served by Read; position is the read offset into them and is moved by both Read
    // and Seek.
    std::string bytes;
    uint64_t position = 0;
    // Status that Read returns whenever it delivers bytes; setting a failure here makes every
    // non-empty read fail.
    int32_t readStatus = NETVORA_S_OK;
    // Counter owned by the caller and bumped by Release, so it can be checked after the stream has
    // deleted itself.
    int* releases = nullptr;

    TestStream(std::string data, int* releaseCount) : bytes(std::move(data)), releases(releaseCount) {
        Read = [](NetvoraStream* s, void* buffer, uint32_t count, uint32_t* got) -> int32_t {
            auto* self = static_cast<TestStream*>(s);
            // n is the smaller of the request and the bytes left. Clamping position to the size
            // keeps the subtraction from wrapping after a seek past the end, so 10 bytes at
            // position 12 give n = 0.
            uint32_t n = uint32_t(std::min<uint64_t>(
                count, self->bytes.size() - std::min<uint64_t>(self->position, self->bytes.size())));
            std::memcpy(buffer, self->bytes.data() + self->position, n);
            self->position += n;
            *got = n;
            // An empty read reports NETVORA_S_FALSE, which marks the end of data whatever
            // readStatus holds.
            return n > 0 ? self->readStatus : NETVORA_S_FALSE;
        };
        Seek = [](NetvoraStream* s, int64_t offset, int32_t origin, uint64_t* pos) -> int32_t {
            auto* self = static_cast<TestStream*>(s);
            // The offset is added to the end of the bytes, to the current position, or to 0 for
            // any other origin.
            int64_t base = origin == NETVORA_SEEK_END   ? int64_t(self->bytes.size())
                           : origin == NETVORA_SEEK_CUR ? int64_t(self->position)
                                                        : 0;
            self->position = uint64_t(base + offset);
            if (pos)
                *pos = self->position;
            return NETVORA_S_OK;
        };
        Release = [](NetvoraStream* s) {
            auto* self = static_cast<TestStream*>(s);
            ++*self->releases;
            // The stream frees itself here, so TextOf must not touch it after StreamToText
            // returns.
            delete self;
        };
    }
};

QString TextOf(const std::string& bytes, int32_t readStatus = NETVORA_S_OK) {
    int releases = 0;
    auto* stream = new TestStream(bytes, &releases);
    stream->readStatus = readStatus;
    stream->position = 3; // the answer is read from its start wherever the stream stands
    QString text = StreamToText(stream);
    // StreamToText owns the stream and must release it once on every path, failed reads included.
    EXPECT_EQ(releases, 1);
    return text;
}

} // namespace

TEST(StreamToText, DecodesOnlyTheAmpersandEntity) {
    struct Case {
        const char* in;
        const char* out;
    };
    // "&amp;amp;" shows a single pass: the "&amp;" it yields is not decoded again.
    const Case cases[] = {
        {"Rock &amp; Roll", "Rock & Roll"},
        {"&quot;Quoted&quot;", "&quot;Quoted&quot;"},
        {"Champ; and amp; stay", "Champ; and amp; stay"},
        {"&amp;amp;", "&amp;"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TextOf(c.in), QString::fromUtf8(c.out)) << c.in;
}

TEST(StreamToText, ReadsUtf8LinesFromTheStartJoinedWithCrLf) {
    EXPECT_EQ(TextOf("{\"a\":\n\"Привет\"}\n"), QString::fromUtf8("{\"a\":\r\n\"Привет\"}"));
    EXPECT_EQ(TextOf("one\r\ntwo"), QStringLiteral("one\r\ntwo"));
}

TEST(StreamToText, FailedReadsAndNoStreamGiveNoText) {
    // A failing readStatus makes the first read fail, so no text comes back even though bytes were
    // there.
    EXPECT_EQ(TextOf("{\"response\":1}", NETVORA_S_FALSE), QString());
    EXPECT_EQ(StreamToText(nullptr), QString());
}

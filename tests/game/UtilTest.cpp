// Base64, MD5, text and number helpers, inflating.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <string>
#include <vector>

#include <zlib.h>

#include "CBase64.h"
#include "MD5.h"
#include "StringUtil.h"
#include "Util.h"

namespace {

// The inputs cover every length modulo 3: one byte over pads with two signs ("f"), two bytes over
// with one ("fo"), and a multiple of three with none ("foo").
TEST(Base64, StandardVectors) {
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},         {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
    };
    for (const auto& [in, expected] : cases) {
        // Starts non-empty so that the "" case proves Encode replaces the text instead of
        // appending to it.
        std::string out = "stale";
        EXPECT_TRUE(CBase64::Encode(reinterpret_cast<const unsigned char*>(in), std::strlen(in), out));
        EXPECT_EQ(out, expected) << in;
    }
    // The 24 bits split into 62, 63, 63, 62. Bytes above 0x7f would also show up any sign
    // extension.
    const unsigned char high[] = {0xfb, 0xff, 0xfe};
    std::string out;
    CBase64::Encode(high, 3, out);
    EXPECT_EQ(out, "+//+");  // the last two letters of the alphabet
}

// The 62-byte text fills its block so far that the padding needs a second one, and the 80-byte
// text spans two 64-byte blocks by itself.
TEST(MD5, StandardVectors) {
    const std::pair<std::string, const char*> cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
         "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const auto& [in, expected] : cases) {
        EXPECT_EQ(MD5(in).hex_digest(), expected) << in;
        // The same digest when the text arrives in uneven pieces.
        MD5 pieces;
        // Pieces grow as 1, 3, 7, 15, 31, so they cut across block borders; for 80 bytes the sixth
        // is clipped from 63 to the 23 that remain. The empty text skips the loop and is finalized
        // without any update.
        for (size_t at = 0, step = 1; at < in.size(); at += step, step = step * 2 + 1) {
            pieces.update(in.data() + at, std::min(step, in.size() - at));
        }
        EXPECT_EQ(pieces.finalize().hex_digest(), expected) << in;
    }
}

TEST(MD5, DigestOnlyAfterFinalizeAndFromAFile) {
    MD5 md5;
    md5.update("abc", 3);
    EXPECT_EQ(md5.hex_digest(), "");
    EXPECT_TRUE(md5.raw_digest().empty());
    md5.finalize();
    std::vector<unsigned char> raw = md5.raw_digest();
    ASSERT_EQ(raw.size(), 16u);
    // First and last byte of the "abc" digest above, which pins the byte order.
    EXPECT_EQ(raw[0], 0x90);
    EXPECT_EQ(raw[15], 0x72);

    std::FILE* f = std::tmpfile();
    ASSERT_NE(f, nullptr);
    std::string big(10000, 'x');
    std::fwrite(big.data(), 1, big.size(), f);
    // Writing leaves the position at the end of the file; without this the update would find
    // nothing to read.
    std::rewind(f);
    MD5 fromFile;
    fromFile.update(f);
    std::fclose(f);
    EXPECT_EQ(fromFile.finalize().hex_digest(), MD5(big).hex_digest());
}

// Tabs survive at both ends, inner spaces stay, and a text of spaces alone becomes empty.
TEST(StringUtil, TrimRemovesOnlySpaces) {
    const std::pair<std::string, std::string> cases[] = {
        {"  a b  ", "a b"}, {"    ", ""}, {"", ""}, {"\tx\t", "\tx\t"}, {"x", "x"}, {" x", "x"},
    };
    for (const auto& [in, expected] : cases) {
        std::string s = in;
        StringUtil::trim(s);
        EXPECT_EQ(s, expected) << '[' << in << ']';
    }
}

TEST(StringUtil, NumberCells) {
    // Leading spaces are skipped and reading stops at the first character that doesn't fit, so " 3
    // 4" gives 3. Text without a number gives 0 and still returns true, so a caller can't tell
    // "abc" from "0".
    const std::pair<const char*, int> ints[] = {
        {"42", 42}, {"  -7", -7}, {"12abc", 12}, {"abc", 0}, {"", 0}, {"+5", 5}, {" 3 4", 3},
    };
    for (const auto& [text, expected] : ints) {
        // Starts at -1 so that an expected 0 must really have been written.
        int v = -1;
        EXPECT_TRUE(StringUtil::StrToNumber(text, v));
        EXPECT_EQ(v, expected) << text;
    }
    float f = -1;
    StringUtil::StrToNumber(" 0.5x", f);
    EXPECT_FLOAT_EQ(f, 0.5f);
    StringUtil::StrToNumber("none", f);
    EXPECT_FLOAT_EQ(f, 0.0f);
}

TEST(StringUtil, ListCellsAndTheirTextForm) {
    // A trailing comma adds no element, and an empty cell gives an empty list.
    const std::pair<const char*, std::vector<int>> cases[] = {
        {"1,2,", {1, 2}}, {"", {}}, {"7", {7}}, {"1,2,3", {1, 2, 3}}, {" 4, 5", {4, 5}},
    };
    for (const auto& [text, expected] : cases) {
        std::vector<int> v;
        EXPECT_TRUE(StringUtil::StrToNumber3(text, v));
        EXPECT_EQ(v, expected) << text;
    }
    std::string text;
    // A separator follows every value, the last one too; the reader accepts that, so the list
    // survives the round trip.
    StringUtil::NumberToStr(std::vector<int>{1, 2, 3}, text, ',');
    EXPECT_EQ(text, "1,2,3,");
    std::vector<int> back;
    StringUtil::StrToNumber3(text, back);
    EXPECT_EQ(back, (std::vector<int>{1, 2, 3}));
    // The text still holds "1,2,3," here, so an empty list must clear it.
    StringUtil::NumberToStr(std::vector<int>{}, text, ',');
    EXPECT_EQ(text, "");
}

TEST(Util, ItoaIgnoresTheBase) {
    char buf[16];
    EXPECT_STREQ(Util::itoa(255, buf, 16), "255");
    // Written as a subtraction because 2147483648 doesn't fit an int. The result takes 12 bytes
    // with its terminator.
    EXPECT_STREQ(Util::itoa(-2147483647 - 1, buf, 10), "-2147483648");
    EXPECT_EQ(Util::itoa(0, buf, 10), buf);
}

TEST(Util, FillFormatPlaceholders) {
    struct Case {
        const char* format;
        char mark;
        std::vector<std::string> values;
        // Decides what happens to placeholders once the values run out: true leaves them in the
        // text, false drops them. Placeholders with another mark stay either way, and "%%" becomes
        // "%".
        bool keepSurplus;
        const char* expected;
    };
    const Case cases[] = {
        {"You need %d more stars", 'd', {"7"}, true, "You need 7 more stars"},
        {"%d and %d, 100%%", 'd', {"1"}, true, "1 and %d, 100%"},
        {"%s: %s", 's', {"Bomb", "wider"}, false, "Bomb: wider"},
        {"%s %s %n%d 100%%", 's', {"a"}, false, "a  %n%d 100%"},
        {"ends in %", 'd', {"1"}, true, "ends in %"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Util::fillFormat(c.format, c.mark, c.values, c.keepSurplus), c.expected) << c.format;
}

// Compares addresses, not contents: both ints are 0, yet both are appended.
TEST(Util, PushAppendsOnlyNewPointers) {
    int a = 0, b = 0;
    std::vector<int*> items;
    EXPECT_TRUE(Util::push(items, &a));
    EXPECT_TRUE(Util::push(items, &b));
    EXPECT_FALSE(Util::push(items, &a));
    EXPECT_EQ(items, (std::vector<int*>{&a, &b}));
}

// Compresses with zlib: windowBits 15 for a zlib header, 31 for a gzip header.
std::vector<unsigned char> compress(const std::string& text, int windowBits) {
    // Zeroed fields leave the allocator pointers null, which makes zlib use its own; they must be
    // set before the init call.
    z_stream s{};
    deflateInit2(&s, Z_BEST_COMPRESSION, Z_DEFLATED, windowBits, 9, Z_DEFAULT_STRATEGY);
    // The bound depends on the settings above, so it comes after the init. A buffer this large
    // lets a single deflate call finish the stream.
    std::vector<unsigned char> out(deflateBound(&s, text.size()) + 32);
    s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    s.avail_in = static_cast<uInt>(text.size());
    s.next_out = out.data();
    s.avail_out = static_cast<uInt>(out.size());
    deflate(&s, Z_FINISH);
    out.resize(s.total_out);
    deflateEnd(&s);
    return out;
}

TEST(Util, UngzipReadsGzipAndZlibStreams) {
    std::string text;
    for (int i = 0; i < 20000; ++i) {
        text += "reply " + std::to_string(i) + ";";
    }
    // The reader isn't told which header to expect, so it has to accept both.
    for (int windowBits : {15, 31}) {
        std::vector<unsigned char> packed = compress(text, windowBits);
        size_t length = 0;
        unsigned char* out = Util::ungzip(packed.data(), packed.size(), &length);
        ASSERT_NE(out, nullptr) << windowBits;
        EXPECT_EQ(std::string(reinterpret_cast<char*>(out), length), text);
        // The caller owns the returned buffer and releases it with free, not delete.
        std::free(out);
    }
}

TEST(Util, UngzipRefusesBrokenTruncatedAndOversizedStreams) {
    std::vector<unsigned char> packed = compress(std::string(1000, 'a'), 31);
    // Keeps a valid gzip header but loses the end of the stream.
    std::vector<unsigned char> truncated(packed.begin(), packed.begin() + packed.size() / 2);
    std::vector<unsigned char> garbage = {1, 2, 3, 4, 5, 6, 7, 8};
    // 5 MiB of zeros packs into a few kilobytes.
    std::vector<unsigned char> bomb = compress(std::string(5 * 1024 * 1024, '\0'), 31);
    // Shows that the packed input is small, so the refusal below comes from the size it inflates
    // to.
    ASSERT_LT(bomb.size(), 64u * 1024u);
    for (const auto* input : {&truncated, &garbage, &bomb}) {
        // Starts at 99 to prove that a refusal resets the length to 0.
        size_t length = 99;
        EXPECT_EQ(Util::ungzip(input->data(), input->size(), &length), nullptr);
        EXPECT_EQ(length, 0u);
    }
    size_t length = 99;
    EXPECT_EQ(Util::ungzip(nullptr, 0, &length), nullptr);

    // Just under the cap is still accepted.
    std::string large(Util::kMaxInflatedSize - 1, 'z');
    std::vector<unsigned char> big = compress(large, 15);
    unsigned char* out = Util::ungzip(big.data(), big.size(), &length);
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(length, large.size());
    std::free(out);
}

}  // namespace

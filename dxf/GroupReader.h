#pragma once
// Reads a drawing as its stream of (group code, value) pairs, in the text form (a line
// for the code, a line for the value, LF or CR LF) or the binary one (its sentinel, then
// codes of one byte before R13 or two from R13, and values in their binary widths).
// The file passes through a buffer of fixed size; a group's text stays valid until the
// next call of Next().
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "dxf/ByteSource.h"
#include "dxf/GroupCodes.h"
#include "dxf/LittleEndian.h"
#include "dxf/ReadError.h"

namespace dxf {

struct Group {
    int code = 0;
    ValueType type = ValueType::Unknown;
    std::string_view text;  // strings; binary chunks as their hex text or raw bytes
    double number = 0;      // doubles, and integers as doubles
    std::int64_t integer = 0;
    Place place;

    bool Is(int wanted, std::string_view value) const { return code == wanted && text == value; }
    // The integer within the range of int, where flags, counts and colours fit.
    int Int() const {
        constexpr std::int64_t kLimit = 2147483647;
        return static_cast<int>(integer > kLimit ? kLimit : integer < -kLimit ? -kLimit : integer);
    }
};

class GroupReader {
public:
    explicit GroupReader(ByteSource& source);
    GroupReader(const GroupReader&) = delete;
    GroupReader& operator=(const GroupReader&) = delete;

    // The next group into Current(); false at the end of the bytes or on an error, and
    // then Current() has code -1.
    bool Next() { return (wholeBinary_ && NextBinaryInBuffer()) || NextAnyGroup(); }
    // For the runs of numbers in an entity, such as a face's corners: the groups that
    // follow while they are finite numbers (doubles) lying whole in the buffer of a
    // binary drawing and take(code, value) accepts them, without making them Current().
    // The first one it does not accept is left for Next().
    template <typename Take>
    void TakeNumbers(Take&& take);
    bool Ended() const { return ended_; }
    const Group& Current() const { return group_; }
    // Set when Next() failed on broken input or a failing source; empty at a clean end.
    const files::FileError& Error() const { return error_; }
    bool Binary() const { return binary_; }
    // Where the next group would start: the line after the last one, or the byte offset.
    Place Here() const;

private:
    // Unterminated: the last bytes of the source, without the terminator after them.
    enum class Piece { Ok, Unterminated, End, TooLong };

    bool NextAnyGroup();
    bool Start();
    bool NextText();
    bool NextTextInBuffer();
    // The number of the group just read from its text, for the types that have one.
    bool TextValue();
    bool NextBinary();
    bool NextBinaryInBuffer();
    bool StringInBuffer(int code);
    bool ReadBinaryValue();
    // The bytes up to terminator, which is consumed; the last piece of the bytes may lack it.
    Piece Until(char terminator, std::string_view& piece);
    // At least count bytes at begin_; false at the end.
    bool Have(std::size_t count);
    bool Fill();
    bool Fail(ErrorKind kind, Place place, std::string message);
    bool Truncated(Place place, const std::string& what);

    ByteSource& source_;
    // Not cleared: a small drawing touches only the pages it fills.
    std::unique_ptr<char[]> buffer_;
    std::size_t begin_ = 0;
    std::size_t end_ = 0;
    std::uint64_t bufferOffset_ = 0;  // file offset of buffer_[0]
    bool sourceEnded_ = false;
    bool started_ = false;
    bool ended_ = false;
    bool binary_ = false;
    bool wideCodes_ = false;
    // Groups may be read straight from the buffer: a binary drawing of two-byte codes,
    // neither ended nor failed.
    bool wholeBinary_ = false;
    std::uint64_t line_ = 0;  // lines consumed so far
    Group group_;
    files::FileError error_;
};

template <typename Take>
void GroupReader::TakeNumbers(Take&& take) {
    constexpr std::size_t kNumberGroup = 2 + 8;
    if (!wholeBinary_) return;
    for (; end_ - begin_ >= kNumberGroup; begin_ += kNumberGroup) {
        const char* const bytes = buffer_.get() + begin_;
        const int code = LittleEndian<std::uint16_t>(bytes);
        if (TypeOfCode(code) != ValueType::Double) return;
        const double value = LittleEndianDouble(bytes + 2);
        if (!std::isfinite(value) || !take(code, value)) return;
    }
}

}  // namespace dxf

/*
 * Turns the bytes of a drawing into one group at a time, held in group_. Next() tries a quick read
 * from the buffer and falls back to NextAnyGroup(), which starts the reader on first use, takes
 * the text or the binary path and settles the state when no group comes. The bytes from begin_ to
 * end_ are read but not yet consumed; Fill() moves them to the front of the buffer and adds more,
 * so pointers and views into the buffer are stale after it. Fail() stores an error, and from then
 * on no further group is read.
 */
#include "dxf/GroupReader.h"

#include <charconv>
#include <cmath>
#include <cstring>

#include "dxf/DecimalText.h"
#include "dxf/LittleEndian.h"
#include "text/Quoted.h"

namespace dxf {
namespace {

constexpr std::size_t kBufferSize = std::size_t{1} << 20;
// The length is given because a view made from the bare literal would stop at its zero byte: 18
// characters of words and blanks, CR, LF, 0x1A and the zero make 22.
constexpr std::string_view kSentinel("AutoCAD Binary DXF\r\n\x1a\0", 22);
constexpr std::string_view kByteOrderMark("\xEF\xBB\xBF");
// A binary code of one byte with this value is followed by the real code in two bytes.
constexpr unsigned char kWideCodeEscape = 255;
constexpr int kComment = 999;

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

// std::from_chars takes a minus sign but no plus, so "+5" would fail without this.
std::string_view WithoutPlus(std::string_view text) {
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    return text;
}

bool ParseWhole(std::string_view text, std::int64_t& value) {
    text = WithoutPlus(text);
    const char* const last = text.data() + text.size();
    const std::from_chars_result result = std::from_chars(text.data(), last, value);
    // The parser stops quietly at the first character it cannot use; comparing the pointer with
    // the end turns "12a" down.
    return result.ec == std::errc() && result.ptr == last && !text.empty();
}

bool ParseWhole(std::string_view text, double& value) { return ParseDecimal(WithoutPlus(text), value); }

// Numbers in text drawings ignore the process locale; integers written as "1.0" are taken.
bool ParseInteger(std::string_view text, std::int64_t& value) {
    text = Trimmed(text);
    if (ParseWhole(text, value)) return true;
    double number = 0;
    constexpr double kLargest = 9.0e15;  // integral doubles are exact up to here
    // The bound is tested as a negated "less than", so that a NaN fails too. "1.0" passes and
    // gives 1; "1.5" fails because its floor is 1. The bound also keeps the cast below within 64
    // bits.
    if (!ParseWhole(text, number) || !(std::fabs(number) < kLargest) || number != std::floor(number)) return false;
    value = static_cast<std::int64_t>(number);
    return true;
}

// Group codes are short runs of digits, mostly with blanks before them: read without the
// general parser, which takes the rest.
bool ParseCode(std::string_view text, std::int64_t& value) {
    // Reads up to five digits, then looks at what is left: nothing or a single CR ends the code,
    // as in "  10\r", which gives 10. A sign, a sixth digit, a trailing blank or no digit at all
    // hands the untouched text to ParseInteger().
    std::size_t at = 0;
    while (at < text.size() && text[at] == ' ') ++at;
    std::int64_t code = 0;
    const std::size_t first = at;
    while (at < text.size() && at - first < 5 && text[at] >= '0' && text[at] <= '9') code = code * 10 + (text[at++] - '0');
    const bool rest = at < text.size() && !(at + 1 == text.size() && text[at] == '\r');
    if (at == first || rest) return ParseInteger(text, value);
    value = code;
    return true;
}

bool ParseDouble(std::string_view text, double& value) {
    return ParseWhole(Trimmed(text), value) && std::isfinite(value);
}

// Strings and binary chunks have no fixed width; ReadBinaryValue() deals with them before it asks
// here.
std::size_t BinaryWidth(ValueType type) {
    switch (type) {
        case ValueType::Double: return 8;
        case ValueType::Boolean: return 1;
        case ValueType::Int16: return 2;
        case ValueType::Int32: return 4;
        case ValueType::Int64: return 8;
        default: return 0;
    }
}

}  // namespace

// Nothing is read from the source yet. Code -1 belongs to no group and marks that none is current.
GroupReader::GroupReader(ByteSource& source) : source_(source), buffer_(new char[kBufferSize]) { group_.code = -1; }

// line_ counts the lines consumed, so the next one is line_ + 1; the byte offset adds the position
// in the buffer to that of the buffer in the file.
Place GroupReader::Here() const {
    return binary_ ? Place::Offset(bufferOffset_ + begin_) : Place::Line(line_ + 1);
}

// False has two meanings: the source has no more bytes, or the buffer is full of bytes not yet
// consumed. Until() tells them apart by the number of bytes left.
bool GroupReader::Fill() {
    if (sourceEnded_) return false;
    if (begin_ > 0) {
        // The two ranges may overlap, hence memmove. bufferOffset_ grows by what begin_ loses, so
        // Here() gives the same offset before and after.
        std::memmove(buffer_.get(), buffer_.get() + begin_, end_ - begin_);
        bufferOffset_ += begin_;
        end_ -= begin_;
        begin_ = 0;
    }
    if (end_ == kBufferSize) return false;
    const std::size_t count = source_.Read(buffer_.get() + end_, kBufferSize - end_);
    if (count == 0) {
        sourceEnded_ = true;
        return false;
    }
    end_ += count;
    return true;
}

// Loops because one read may bring fewer bytes than asked for. count must not exceed kBufferSize,
// or it could not be met; the largest asked for here is 256, a chunk's length byte and 255 bytes.
bool GroupReader::Have(std::size_t count) {
    while (end_ - begin_ < count) {
        if (!Fill()) return false;
    }
    return true;
}

// The piece is a view into the buffer. Its bytes stay in place although begin_ moves past them,
// until a later Fill() overwrites them.
GroupReader::Piece GroupReader::Until(char terminator, std::string_view& piece) {
    // An offset from begin_, not a pointer, since Fill() shifts the bytes. It saves searching the
    // same bytes again after each refill.
    std::size_t searched = 0;
    for (;;) {
        const char* const from = buffer_.get() + begin_ + searched;
        const void* found = std::memchr(from, terminator, end_ - begin_ - searched);
        if (found != nullptr) {
            const std::size_t length = static_cast<const char*>(found) - (buffer_.get() + begin_);
            piece = std::string_view(buffer_.get() + begin_, length);
            begin_ += length + 1;
            return Piece::Ok;
        }
        searched = end_ - begin_;
        if (!Fill()) {
            // Tested before the end of the source: a full buffer without a terminator is too long
            // a piece whatever follows it.
            if (end_ - begin_ == kBufferSize) return Piece::TooLong;
            if (begin_ == end_) return Piece::End;
            piece = std::string_view(buffer_.get() + begin_, end_ - begin_);
            begin_ = end_;
            return Piece::Unterminated;
        }
    }
}

// Returns false in every case, so that callers can fail and return in one statement. Clearing
// wholeBinary_ also keeps Next() and TakeNumbers() from reading on out of the buffer.
bool GroupReader::Fail(ErrorKind kind, Place place, std::string message) {
    wholeBinary_ = false;
    error_.kind = kind;
    error_.place = place.Text();
    error_.detail = std::move(message);
    return false;
}

// A failing source looks like an early end to Fill(), so it is asked first: its failure is
// reported as a read error with its number, not as broken syntax.
bool GroupReader::Truncated(Place place, const std::string& what) {
    if (source_.Failure() != 0) {
        error_.number = source_.Failure();
        return Fail(ErrorKind::Read, place, {});
    }
    return Fail(ErrorKind::Syntax, place, "the file ends early: expected " + what);
}

bool GroupReader::Start() {
    started_ = true;
    // The result does not matter: a file shorter than this may still be a text drawing, and head
    // covers just the bytes that came.
    Have(kSentinel.size() + 2);
    const std::string_view head(buffer_.get(), end_);
    if (head.substr(0, kSentinel.size()) == kSentinel) {
        binary_ = true;
        begin_ = kSentinel.size();
        // The first group is (0, "SECTION"): a zero byte after its zero code byte means
        // the codes take two bytes.
        wideCodes_ = head.size() >= kSentinel.size() + 2 && head[kSentinel.size()] == 0 &&
                     head[kSentinel.size() + 1] == 0;
        // Drawings with one-byte codes leave this false and so take the general path for every
        // group.
        wholeBinary_ = wideCodes_;
    } else if (head.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
        begin_ = kByteOrderMark.size();
    }
    return true;
}

bool GroupReader::NextAnyGroup() {
    if (error_ || ended_) return false;
    if (!started_) Start();
    if (binary_ ? NextBinary() : NextText()) return true;
    // Nothing may mistake the last group for the current one.
    group_ = Group{};
    group_.code = -1;
    group_.place = Here();
    // Only an end without an error counts as ended; after a failure Ended() stays false and
    // Error() tells why.
    ended_ = !error_;
    wholeBinary_ = false;
    return false;
}

// Most groups lie whole in the buffer with a code of plain digits: read straight from it,
// without the checks of a group that crosses the buffer's end. Anything else, comments
// included, takes the general path.
bool GroupReader::NextTextInBuffer() {
    // Until the value's end is found, begin_ and line_ stay as they were, so a false return lets
    // NextText() read the same group again from its start.
    constexpr int kLongestCode = 5;
    const char* const from = buffer_.get() + begin_;
    const char* const end = buffer_.get() + end_;
    const char* at = from;
    while (at != end && *at == ' ') ++at;
    const char* const digits = at;
    int code = 0;
    for (; at != end && at - digits < kLongestCode && *at >= '0' && *at <= '9'; ++at) code = code * 10 + (*at - '0');
    if (at == digits) return false;
    if (at != end && *at == '\r') ++at;
    // A code beyond the table is left to the general path, which reports it, and a comment to its
    // loop, which skips it.
    if (at == end || *at != '\n' || code >= kGroupCodeCount || code == kComment) return false;
    const char* const value = at + 1;
    const void* const found = std::memchr(value, '\n', static_cast<std::size_t>(end - value));
    if (found == nullptr) return false;
    const char* const valueEnd = static_cast<const char*>(found);
    std::string_view text(value, static_cast<std::size_t>(valueEnd - value));
    if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
    group_.place = Place::Line(line_ + 1);
    group_.code = code;
    group_.type = TypeOfCode(code);
    group_.text = text;
    begin_ = static_cast<std::size_t>(valueEnd + 1 - buffer_.get());
    line_ += 2;
    return TextValue();
}

bool GroupReader::NextText() {
    if (NextTextInBuffer()) return true;
    // The quick read returns false both when it declines a group and when the value is malformed;
    // only in the second case is error_ set, and the group is already consumed.
    if (error_) return false;
    std::string_view line;
    for (;;) {
        group_.place = Here();
        const Piece piece = Until('\n', line);
        // Running out of bytes before a code is a clean end unless the source failed; before a
        // value it is an error. A last line without its LF is accepted for either.
        if (piece == Piece::End) {
            if (source_.Failure() != 0) return Truncated(group_.place, "a group code");
            return false;
        }
        if (piece == Piece::TooLong) return Fail(ErrorKind::Syntax, Here(), "a line longer than 1 MiB");
        ++line_;
        std::int64_t code = 0;
        if (!ParseCode(line, code) || code < 0 || code >= kGroupCodeCount)
            return Fail(ErrorKind::Syntax, group_.place, "expected a group code, found " + text::Quoted(line));
        group_.code = static_cast<int>(code);
        group_.type = TypeOfCode(group_.code);
        const Place valuePlace = Here();
        const Piece value = Until('\n', line);
        if (value == Piece::End) return Truncated(valuePlace, "the value of group " + std::to_string(code));
        if (value == Piece::TooLong) return Fail(ErrorKind::Syntax, valuePlace, "a line longer than 1 MiB");
        ++line_;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        group_.text = line;
        // Skipped only after its value was consumed, so that both its lines count in line_ and the
        // next line is a code again.
        if (group_.code == kComment) continue;
        break;
    }
    return TextValue();
}

// Strings and binary chunks pass through with number and integer as they were before, so those two
// have a meaning only for the numeric types.
bool GroupReader::TextValue() {
    if (group_.type == ValueType::Double) {
        if (!ParseDouble(group_.text, group_.number))
            return Fail(ErrorKind::Syntax, Place::Line(line_),
                        "expected a number for group " + std::to_string(group_.code) + ", found " +
                            text::Quoted(group_.text));
        group_.integer = 0;
    } else if (IsInteger(group_.type)) {
        if (!ParseInteger(group_.text, group_.integer))
            return Fail(ErrorKind::Syntax, Place::Line(line_),
                        "expected an integer for group " + std::to_string(group_.code) + ", found " +
                            text::Quoted(group_.text));
        group_.number = static_cast<double>(group_.integer);
    }
    return true;
}

// Most groups lie whole in the buffer: their code and a value of fixed width, or a
// string with its end, read straight from it, without the checks of a group that
// crosses the buffer's end. Only drawings of two-byte codes come here. Numbers are most
// groups: their path needs no more than a few registers, the strings' a call.
bool GroupReader::NextBinaryInBuffer() {
    // Two bytes of code and eight of a double: one test covers each fixed width read below. A
    // shorter group near the end of the buffer also goes the general way.
    constexpr std::size_t kLongest = 2 + 8;
    if (end_ - begin_ < kLongest) return false;
    const char* const bytes = buffer_.get() + begin_;
    const int code = LittleEndian<std::uint16_t>(bytes);
    const ValueType type = TypeOfCode(code);
    std::size_t length = 2;
    if (type == ValueType::Double) {
        const double number = LittleEndianDouble(bytes + 2);
        // A number that is not finite takes the general path, which says so.
        if (!std::isfinite(number)) return false;
        group_.number = number;
        group_.integer = 0;
        length += 8;
    } else if (type == ValueType::Int16 || type == ValueType::Int32) {
        const bool narrow = type == ValueType::Int16;
        // The signed types keep the sign: the bytes FF FF give -1, not 65535.
        group_.integer = narrow ? LittleEndian<std::int16_t>(bytes + 2) : LittleEndian<std::int32_t>(bytes + 2);
        group_.number = static_cast<double>(group_.integer);
        length += narrow ? 2 : 4;
    } else if (type == ValueType::String) {
        return StringInBuffer(code);
    } else {
        // Nothing has been consumed, so NextBinary() starts again at the code. Booleans, 64-bit
        // integers, chunks and unknown codes come this way.
        return false;
    }
    group_.text = {};
    group_.place = Place::Offset(bufferOffset_ + begin_);
    group_.code = code;
    group_.type = type;
    begin_ += length;
    return true;
}

// Needs at least two bytes at begin_, which the caller has checked; with fewer, the length given
// to memchr would wrap around.
bool GroupReader::StringInBuffer(int code) {
    const char* const text = buffer_.get() + begin_ + 2;
    const void* const ending = std::memchr(text, '\0', end_ - begin_ - 2);
    if (ending == nullptr) return false;
    group_.text = std::string_view(text, static_cast<std::size_t>(static_cast<const char*>(ending) - text));
    group_.number = 0;
    group_.integer = 0;
    group_.place = Place::Offset(bufferOffset_ + begin_);
    group_.code = code;
    group_.type = ValueType::String;
    // The code, the text and its zero byte: "LINE" takes 2 + 4 + 1 = 7 bytes.
    begin_ += 2 + group_.text.size() + 1;
    return true;
}

bool GroupReader::NextBinary() {
    group_.place = Here();
    if (!Have(1)) {
        if (source_.Failure() != 0) return Truncated(group_.place, "a group code");
        return false;
    }
    // Without the cast a byte above 127 would turn negative where char is signed, and would not
    // match the escape.
    int code = static_cast<unsigned char>(buffer_[begin_]);
    if (wideCodes_ || code == kWideCodeEscape) {
        // The escape byte is there only in drawings of one-byte codes: FF E8 03 skips one byte and
        // gives 1000.
        const std::size_t skip = wideCodes_ ? 0 : 1;
        if (!Have(skip + 2)) return Truncated(group_.place, "a group code");
        code = LittleEndian<std::uint16_t>(buffer_.get() + begin_ + skip);
        begin_ += skip + 2;
    } else {
        begin_ += 1;
    }
    group_.code = code;
    group_.type = TypeOfCode(code);
    // Without a type the width of the value is unknown, and so is the start of the next group;
    // reading cannot go on.
    if (group_.type == ValueType::Unknown)
        return Fail(ErrorKind::Syntax, group_.place, "unknown group code " + std::to_string(code));
    return ReadBinaryValue();
}

bool GroupReader::ReadBinaryValue() {
    const Place place = Here();
    const auto truncated = [&] { return Truncated(place, "the value of group " + std::to_string(group_.code)); };
    group_.text = {};
    group_.number = 0;
    group_.integer = 0;
    if (group_.type == ValueType::String) {
        const Piece piece = Until('\0', group_.text);
        if (piece == Piece::TooLong) return Fail(ErrorKind::Syntax, Here(), "a string longer than 1 MiB");
        // Unlike a last line of text, a string without its zero byte counts as cut off.
        return piece == Piece::Ok ? true : truncated();
    }
    if (group_.type == ValueType::BinaryChunk) {
        if (!Have(1)) return truncated();
        const std::size_t length = static_cast<unsigned char>(buffer_[begin_]);
        // The length byte is consumed together with its data, since this call may move both; the
        // view is made only afterwards.
        if (!Have(1 + length)) return truncated();
        group_.text = std::string_view(buffer_.get() + begin_ + 1, length);
        begin_ += 1 + length;
        return true;
    }
    const std::size_t width = BinaryWidth(group_.type);
    if (!Have(width)) return truncated();
    // Taken after Have(), which may shift the buffer. Moving begin_ on does not disturb the bytes.
    const char* const bytes = buffer_.get() + begin_;
    begin_ += width;
    switch (group_.type) {
        case ValueType::Double:
            group_.number = LittleEndianDouble(bytes);
            if (!std::isfinite(group_.number))
                return Fail(ErrorKind::Syntax, group_.place,
                            "expected a finite number for group " + std::to_string(group_.code));
            return true;
        case ValueType::Boolean: group_.integer = static_cast<unsigned char>(bytes[0]); break;
        case ValueType::Int16: group_.integer = LittleEndian<std::int16_t>(bytes); break;
        case ValueType::Int32: group_.integer = LittleEndian<std::int32_t>(bytes); break;
        // Only Int64 gets here: strings and chunks returned above, and NextBinary() turned unknown
        // types down.
        default: group_.integer = LittleEndian<std::int64_t>(bytes); break;
    }
    group_.number = static_cast<double>(group_.integer);
    return true;
}

}  // namespace dxf

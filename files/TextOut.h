#pragma once
// Text collected in a buffer and, for a file, handed on in large pieces as it grows. A
// large file is written by a thread of its own while the text goes on being made: the
// system's part of a write (its pages, the copy, the disk) costs as much as making the
// text of a scene file, and the two then take the time of one.
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

namespace files {

class TextOut {
public:
    // Without a file the text stays in Buffer().
    explicit TextOut(std::FILE* file = nullptr) : file_(file) {}
    // Waits for what is being written; what was not flushed is not written.
    ~TextOut();
    TextOut(const TextOut&) = delete;
    TextOut& operator=(const TextOut&) = delete;

    std::string& Buffer() { return buffer_; }
    // Adds bytes; very large pieces go to the file straight from where they are.
    void Append(std::string_view bytes) {
        // Most pieces are a few bytes, many of them to a piece of the file.
        if (buffer_.size() + bytes.size() < kPiece) {
            buffer_.append(bytes.data(), bytes.size());
            return;
        }
        AppendLarge(bytes);
    }
    // Hands the buffer on once it is large; cheap to call often. With all, every byte is
    // in the file (as far as it could be written) when it returns.
    void Flush(bool all = false);
    // Everything written so far is gone, the file emptied; false (with Failure() set)
    // when the file could not be emptied.
    bool Discard();
    // The file's error number when a write failed, 0 otherwise; after what is being
    // written.
    int Failure();

private:
    // The buffer is handed on once it holds this many bytes.
    static constexpr std::size_t kPiece = std::size_t{1} << 20;

    void AppendLarge(std::string_view bytes);
    // Gives the full buffer to the writing thread, started on the first call.
    void HandOn();
    // Until the writing thread has written what it was given.
    void AwaitWritten();
    void Writing();
    void Write(std::string_view bytes);
    // Starts the system writing what was written so far to the disk, where it can.
    void WriteBack();

    std::FILE* file_;
    std::string buffer_;
    // What the writing thread writes; touched by it alone while handedOn_.
    std::string handed_;
    // The state below, but for the file and the failure, which belong to whichever
    // thread writes: the writing thread while handedOn_, this one otherwise.
    std::mutex mutex_;
    std::condition_variable changed_;
    bool handedOn_ = false;
    bool ending_ = false;
    // Where no thread could be started the buffer is written where it fills.
    bool alone_ = false;
    std::thread writer_;

    int failure_ = 0;
    // Bytes written since the last WriteBack.
    std::size_t unsynced_ = 0;
    // -1 until the first write has looked at the file, 0 where it cannot be written back.
    int writesBack_ = -1;
};

}  // namespace files

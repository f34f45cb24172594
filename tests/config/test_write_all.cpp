// The program's one write loop: everything written in order, the position honoured, and a
// refusal reported with the system's reason, past a file-size limit without the process
// being killed.
#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "config/write_all.h"
#include "support/temp_directory.h"

namespace tessaly {
namespace {

std::string contents_of(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Many times a pipe's capacity reaches the reader whole and in order.
TEST(write_all, a_pipe_gets_every_byte_in_order) {
    std::string bytes(1 << 20, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7 % 251);
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    std::string received;
    std::thread reader([&] {
        char buffer[4096];
        for (ssize_t n; (n = ::read(ends[0], buffer, sizeof buffer)) > 0;)
            received.append(buffer, static_cast<std::size_t>(n));
    });
    EXPECT_TRUE(write_all(ends[1], bytes));
    ::close(ends[1]);
    reader.join();
    ::close(ends[0]);
    EXPECT_TRUE(received == bytes);
}

// The bytes go where the descriptor stands, not to the start of the file.
TEST(write_all, writes_at_the_descriptors_position) {
    const test::temp_directory dir;
    const std::string path = dir.file("positioned");
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_TRUE(write_all(fd, "header|"));
    ASSERT_TRUE(write_all(fd, "record"));
    ::close(fd);
    EXPECT_EQ(contents_of(path), "header|record");
}

// A descriptor that cannot be written fails with the system's reason.
TEST(write_all, a_refused_write_gives_the_reason) {
    const test::temp_directory dir;
    const std::string path = dir.file("read_only");
    { std::ofstream(path) << "x"; }
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    errno = 0;
    EXPECT_FALSE(write_all(fd, "more"));
    EXPECT_EQ(errno, EBADF);
    ::close(fd);
}

// With the file-size signal ignored as the programs ignore it, a write across the limit puts
// what fits and then fails with EFBIG, and the process lives on to say so.
TEST(write_all, past_a_file_size_limit_it_fails_and_the_process_lives) {
    constexpr rlim_t limit_bytes = 100;
    const test::temp_directory dir;
    const std::string path = dir.file("limited");
    const std::string bytes(150, 'r');
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ignore_file_size_signal();
        const rlimit limit{limit_bytes, limit_bytes};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(2);
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (fd < 0) ::_exit(3);
        if (write_all(fd, bytes)) ::_exit(4);
        ::_exit(errno == EFBIG ? 0 : 5);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(contents_of(path), bytes.substr(0, limit_bytes));
}

}  // namespace
}  // namespace tessaly

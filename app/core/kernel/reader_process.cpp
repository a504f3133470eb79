#include "core/kernel/reader_process.h"

#include <BinTools.hxx>
#include <STEPControl_Reader.hxx>
#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <sstream>

#include "core/kernel/guard.h"

namespace corvalen::kernel {
namespace {

using Clock = std::chrono::steady_clock;

// One request: the reader to run and the path, with the write end of the answer's pipe beside it.
struct Request {
  std::uintptr_t read = 0;
  char path[4096] = {};
};

struct ReaderProcess {
  std::mutex mutex;  // one request at a time on the socket
  int socket = -1;
};

ReaderProcess& reader_process() {
  static ReaderProcess process;
  return process;
}

bool write_all(int fd, const void* data, std::size_t size) {
  const char* at = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t n = ::write(fd, at, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    at += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

// The worker's answer on the pipe: its process id, then 1 and the shape in binary form, or 0.
[[noreturn]] void run_worker(const Request& request, int out) {
  ::dup2(STDERR_FILENO, STDOUT_FILENO);  // the kernel's own text is no part of standard output
  const pid_t self = ::getpid();
  if (!write_all(out, &self, sizeof self)) ::_exit(1);
  std::string bytes;
  const auto read = reinterpret_cast<FileShapeReader>(request.read);
  const bool raised = run_guarded([&] {
                        const TopoDS_Shape shape = read(request.path);
                        if (shape.IsNull()) return;
                        std::ostringstream stream;
                        BinTools::Write(shape, stream, Standard_True, Standard_False, BinTools_FormatVersion_CURRENT);
                        bytes = stream.str();
                      }).has_value();
  const char made = !raised && !bytes.empty();
  write_all(out, &made, 1);
  if (made) write_all(out, bytes.data(), bytes.size());
  ::_exit(0);
}

// The reader process: a worker per request, until the program's end of the socket closes.
[[noreturn]] void serve(int socket) {
  ::signal(SIGCHLD, SIG_IGN);  // the system reaps the workers
  (void)run_guarded([] { STEPControl_Reader warm_up; });  // its tables, made once for every worker
  for (;;) {
    Request request;
    iovec part{&request, sizeof request};
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))];
    msghdr message{};
    message.msg_iov = &part;
    message.msg_iovlen = 1;
    message.msg_control = control;
    message.msg_controllen = sizeof control;
    const ssize_t n = ::recvmsg(socket, &message, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) ::_exit(0);
    const cmsghdr* header = CMSG_FIRSTHDR(&message);
    if (!header || header->cmsg_type != SCM_RIGHTS) continue;
    int out = -1;
    std::memcpy(&out, CMSG_DATA(header), sizeof out);
    if (static_cast<std::size_t>(n) == sizeof request && ::fork() == 0) {
      ::close(socket);
      run_worker(request, out);
    }
    ::close(out);
  }
}

bool send_request(int socket, const Request& request, int out) {
  iovec part{const_cast<Request*>(&request), sizeof request};
  alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))] = {};
  msghdr message{};
  message.msg_iov = &part;
  message.msg_iovlen = 1;
  message.msg_control = control;
  message.msg_controllen = sizeof control;
  cmsghdr* header = CMSG_FIRSTHDR(&message);
  header->cmsg_level = SOL_SOCKET;
  header->cmsg_type = SCM_RIGHTS;
  header->cmsg_len = CMSG_LEN(sizeof(int));
  std::memcpy(CMSG_DATA(header), &out, sizeof out);
  return ::sendmsg(socket, &message, MSG_NOSIGNAL) == static_cast<ssize_t>(sizeof request);
}

TopoDS_Shape shape_from(const std::string& bytes) {
  TopoDS_Shape shape;
  if (run_guarded([&] {
        std::istringstream stream(bytes);
        BinTools::Read(shape, stream);
      }))
    shape.Nullify();
  return shape;
}

}  // namespace

void start_reader_process() {
  int ends[2];
  if (::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, ends) != 0) return;
  const pid_t process = ::fork();
  if (process == 0) {
    ::close(ends[0]);
    serve(ends[1]);
  }
  ::close(ends[1]);
  if (process < 0) {
    ::close(ends[0]);
    return;
  }
  reader_process().socket = ends[0];
}

BoundedShape read_in_worker(FileShapeReader read, const std::string& path, std::chrono::milliseconds limit) {
  initialize();
  ReaderProcess& process = reader_process();
  Request request;
  request.read = reinterpret_cast<std::uintptr_t>(read);
  int pipe_ends[2];
  const bool fits = path.size() < sizeof request.path;
  if (fits) std::memcpy(request.path, path.c_str(), path.size() + 1);
  bool sent = false;
  if (fits && process.socket >= 0 && ::pipe2(pipe_ends, O_CLOEXEC) == 0) {
    {
      const std::lock_guard lock(process.mutex);
      sent = send_request(process.socket, request, pipe_ends[1]);
    }
    ::close(pipe_ends[1]);
    if (!sent) ::close(pipe_ends[0]);
  }
  BoundedShape result;
  if (!sent) {
    // No reader process: read here, without a bound.
    if (run_guarded([&] { result.shape = read(path); })) result.shape.Nullify();
    return result;
  }
  std::string answer;
  const bool finished = read_pipe_until(pipe_ends[0], Clock::now() + limit, answer);
  ::close(pipe_ends[0]);
  pid_t worker = 0;
  if (answer.size() >= sizeof worker) std::memcpy(&worker, answer.data(), sizeof worker);
  if (!finished) {
    if (worker > 0) ::kill(worker, SIGKILL);
    result.out_of_time = true;
    return result;
  }
  if (answer.size() > sizeof worker + 1 && answer[sizeof worker] == 1)
    result.shape = shape_from(answer.substr(sizeof worker + 1));
  return result;
}

}  // namespace corvalen::kernel

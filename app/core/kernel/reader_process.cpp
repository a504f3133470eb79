#include "core/kernel/reader_process.h"

#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <BinTools.hxx>
#include <STEPControl_Reader.hxx>
#include <STEPControl_Writer.hxx>
#include <StepData_Protocol.hxx>
#include <StepData_StepWriter.hxx>
#include <XSControl_WorkSession.hxx>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <sstream>
#include <string_view>
#include <vector>

#include "core/kernel/guard.h"
#include "core/kernel/page_warm_up.h"
#include "core/kernel/shape_copy.h"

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

// The answer's layout on the pipe: the worker's process id, then 1, the shape's size in binary form and
// the shape, or 0. The size lets the program take the answer without waiting for the worker's exit.
constexpr std::size_t kMadeAt = sizeof(pid_t);
constexpr std::size_t kSizeAt = kMadeAt + 1;
constexpr std::size_t kShapeAt = kSizeAt + sizeof(std::uint64_t);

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
  const std::uint64_t size = bytes.size();
  if (made && write_all(out, &size, sizeof size)) write_all(out, bytes.data(), bytes.size());
  take_idle_priority();  // the release of its memory waits for the program's work after the read
  ::_exit(0);
}

// Whether the answer is all there.
bool whole_answer(std::string_view answer) {
  if (answer.size() <= kMadeAt) return false;
  if (answer[kMadeAt] != 1) return true;
  if (answer.size() < kShapeAt) return false;
  std::uint64_t size = 0;
  std::memcpy(&size, answer.data() + kSizeAt, sizeof size);
  return answer.size() - kShapeAt >= size;
}

// A box written as STEP and BREP text in memory and read back: what the kernel's readers and the STEP
// reader's shape fixing make at their first use (parser tables, the fixing's resources) is made once,
// for every worker, and the pages that reads use are those the workers warm up.
void warm_up_readers() {
  const TopoDS_Shape box = BRepPrimAPI_MakeBox(1, 1, 1).Shape();
  std::stringstream brep;
  BRepTools::Write(box, brep);
  TopoDS_Shape read;
  BRepTools::Read(read, brep, BRep_Builder());
  STEPControl_Writer writer;
  if (writer.Transfer(box, STEPControl_AsIs) != IFSelect_RetDone) return;
  StepData_StepWriter text(writer.Model());
  text.SendModel(Handle(StepData_Protocol)::DownCast(writer.WS()->Protocol()));
  std::stringstream stream;
  if (!text.Print(stream)) return;
  STEPControl_Reader reader;
  if (reader.ReadStream("warm-up.step", stream) != IFSelect_RetDone) return;
  reader.TransferRoots();
  std::ostringstream bytes;
  BinTools::Write(reader.OneShape(), bytes, Standard_True, Standard_False, BinTools_FormatVersion_CURRENT);
}

// The next request on the socket: false once its other end has closed.
bool receive_request(int socket, Request& request, int& out) {
  for (;;) {
    iovec part{&request, sizeof request};
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))];
    msghdr message{};
    message.msg_iov = &part;
    message.msg_iovlen = 1;
    message.msg_control = control;
    message.msg_controllen = sizeof control;
    const ssize_t n = ::recvmsg(socket, &message, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    const cmsghdr* header = CMSG_FIRSTHDR(&message);
    if (!header || header->cmsg_type != SCM_RIGHTS) continue;
    std::memcpy(&out, CMSG_DATA(header), sizeof out);
    if (static_cast<std::size_t>(n) == sizeof request) return true;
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

// Whether a request (or the end of the socket) comes within the wait.
bool request_waiting(int socket, std::chrono::milliseconds wait = {}) {
  pollfd ready{socket, POLLIN, 0};
  return ::poll(&ready, 1, static_cast<int>(wait.count())) > 0;
}

// A worker forked ahead of its request, which it waits for on its socket, warming up meanwhile the
// pages listed (page_warm_up.h); with none listed (its reader process not yet warmed up), it waits
// as it is.
struct Spare {
  int socket = -1;  // -1: none could be started
  pid_t process = -1;
};

Spare start_spare_worker(int reader_socket, const std::vector<PageRun>& pages) {
  int ends[2];
  if (::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, ends) != 0) return {};
  const pid_t process = ::fork();
  if (process == 0) {
    ::close(reader_socket);
    ::close(ends[0]);
    const int socket = ends[1];
    if (!pages.empty()) warm_up_pages(pages, [socket] { return request_waiting(socket); });
    Request request;
    int out = -1;
    if (!receive_request(socket, request, out)) ::_exit(0);
    ::close(socket);
    run_worker(request, out);
  }
  ::close(ends[1]);
  if (process < 0) {
    ::close(ends[0]);
    return {};
  }
  return {ends[0], process};
}

// How long the reader process waits without a request before it warms up: a file named on the
// command line is read at once, by a worker as cold as the reader process, and reads in quick
// succession are not held back by the warm-up.
constexpr std::chrono::milliseconds kQuietBeforeWarmUp{200};

// The reader process: each request goes to the spare worker, and a new spare is started, until the
// program's end of the socket closes (without a spare, a worker is forked for the request itself).
// The readers are warmed up once, at the first quiet moment, and the spare then replaced.
[[noreturn]] void serve(int socket) {
  ::signal(SIGCHLD, SIG_IGN);  // the system reaps the workers
  (void)run_guarded([] { STEPControl_Reader tables; });  // the reader's tables, made once for every worker
  std::vector<PageRun> pages;
  Spare spare = start_spare_worker(socket, pages);
  bool warm = false;
  Request request;
  int out = -1;
  for (;;) {
    if (!warm && !request_waiting(socket, kQuietBeforeWarmUp)) {
      (void)run_guarded(warm_up_readers);
      pages = pages_in_use();
      warm = true;
      if (spare.socket >= 0) ::close(spare.socket);  // the cold spare ends
      spare = start_spare_worker(socket, pages);
      continue;
    }
    if (!receive_request(socket, request, out)) ::_exit(0);
    if (spare.socket >= 0) end_idle_priority(spare.process);  // its warm-up must not hold the request back
    const bool taken = spare.socket >= 0 && send_request(spare.socket, request, out);
    if (!taken && ::fork() == 0) {
      ::close(socket);
      run_worker(request, out);
    }
    ::close(out);
    if (spare.socket >= 0) ::close(spare.socket);
    spare = start_spare_worker(socket, pages);
  }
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
  const bool finished = read_pipe_until(pipe_ends[0], Clock::now() + limit, answer, whole_answer);
  ::close(pipe_ends[0]);
  pid_t worker = 0;
  if (answer.size() >= sizeof worker) std::memcpy(&worker, answer.data(), sizeof worker);
  if (!finished) {
    if (worker > 0) ::kill(worker, SIGKILL);
    result.out_of_time = true;
    return result;
  }
  // A worker that ended part-way (a crash in the reader) leaves an answer that is not whole.
  if (!whole_answer(answer) || answer[kMadeAt] != 1) return result;
  result.binary = answer.substr(kShapeAt);
  if (run_guarded([&] { result.shape = binary_shape(result.binary); })) {
    result.shape.Nullify();
    result.binary.clear();
  }
  return result;
}

}  // namespace corvalen::kernel

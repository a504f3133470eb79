/*
 * Carries a shape from a forked child back to the caller as bytes on a pipe. The child runs make()
 * and writes the result in binary form; the parent collects bytes until the pipe ends or the
 * deadline passes, kills a late child, reaps it, and rebuilds the shape only after exit code 0. A
 * null shape, a raised error and a failed write all end in exit code 1, which the caller sees as a
 * null shape without out_of_time.
 */
#include "core/kernel/bounded_run.h"

#include <BinTools.hxx>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <sstream>
#include <string>

#include "core/kernel/guard.h"

namespace corvalen::kernel {
namespace {

using Clock = std::chrono::steady_clock;

// The child's side: the shape's bytes on the pipe, then an exit without the parent's exit handlers.
[[noreturn]] void run_child(const std::function<TopoDS_Shape()>& make, int out) {
  TopoDS_Shape shape;
  std::string bytes;
  const bool raised = run_guarded([&] {
                        shape = make();
                        if (shape.IsNull()) return;
                        std::ostringstream stream;
                        // The two false flags leave triangles and normals out of the bytes, so the
                        // parent gets a shape without its mesh.
                        BinTools::Write(shape, stream, Standard_False, Standard_False, BinTools_FormatVersion_CURRENT);
                        bytes = stream.str();
                      }).has_value();
  for (std::size_t sent = 0; !raised && sent < bytes.size();) {
    // A write may take only part of the bytes, so the loop resumes from what was sent.
    const ssize_t n = ::write(out, bytes.data() + sent, bytes.size() - sent);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) ::_exit(1);
    sent += static_cast<std::size_t>(n);
  }
  ::_exit(raised || bytes.empty() ? 1 : 0);
}

}  // namespace

bool read_pipe_until(int in, Clock::time_point deadline, std::string& bytes, bool (*whole)(std::string_view bytes)) {
  char buffer[65536];
  for (;;) {
    // Tested before the deadline, so bytes that are already whole count as success even when time
    // has just run out.
    if (whole && whole(bytes)) return true;
    // Rounded down to whole milliseconds: with 0.9 ms remaining this is 0 and the wait ends.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) return false;
    pollfd ready{in, POLLIN, 0};
    const int polled = ::poll(&ready, 1, static_cast<int>(left));
    if (polled < 0 && errno == EINTR) continue;
    if (polled <= 0) return polled < 0;  // an error ends the wait like an end of the pipe
    const ssize_t n = ::read(in, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return true;
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
}

BoundedShape run_bounded(const std::function<TopoDS_Shape()>& make, std::chrono::milliseconds limit) {
  initialize();
  int pipe_ends[2];
  if (::pipe(pipe_ends) != 0) return {};
  const Clock::time_point deadline = Clock::now() + limit;
  const pid_t child = ::fork();
  if (child < 0) {
    ::close(pipe_ends[0]);
    ::close(pipe_ends[1]);
    return {};
  }
  if (child == 0) {
    ::close(pipe_ends[0]);
    run_child(make, pipe_ends[1]);
  }
  ::close(pipe_ends[1]);
  std::string bytes;
  // The pipe is drained before waitpid because a child with more bytes than the pipe holds blocks
  // in write until someone reads. The parent's own write end must be closed by now, or the end of
  // the pipe would never show.
  const bool finished = read_pipe_until(pipe_ends[0], deadline, bytes);
  ::close(pipe_ends[0]);
  if (!finished) ::kill(child, SIGKILL);
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  BoundedShape result;
  result.out_of_time = !finished;
  if (!finished || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return result;
  std::optional<std::string> raised = run_guarded([&] {
    std::istringstream stream(bytes);
    BinTools::Read(result.shape, stream);
  });
  // Drops whatever a failed read had already put into the shape.
  if (raised) result.shape.Nullify();
  return result;
}

}  // namespace corvalen::kernel

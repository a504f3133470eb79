#pragma once
// Shape-making kernel work with a time limit. A few kernel algorithms loop without end on rare
// inputs and look at no progress indicator there, so the work runs in a child process that is
// ended when the time is up; the parent gets the shape back in the kernel's binary format.
#include <chrono>
#include <functional>
#include <string>
#include <string_view>

#include <TopoDS_Shape.hxx>

namespace corvalen::kernel {

struct BoundedShape {
  TopoDS_Shape shape;  // null when the work failed, raised or ran out of time
  bool out_of_time = false;
  std::string binary;  // the shape in the kernel's binary form as a reader's worker sent it, else empty
};

// Reads the pipe until its end, until whole(bytes) holds when given, or until the deadline; false
// when the deadline came first.
bool read_pipe_until(int in, std::chrono::steady_clock::time_point deadline, std::string& bytes,
                     bool (*whole)(std::string_view bytes) = nullptr);

// Runs make() guarded in a child process and waits at most the limit for its shape.
BoundedShape run_bounded(const std::function<TopoDS_Shape()>& make, std::chrono::milliseconds limit);

}  // namespace corvalen::kernel

#pragma once

namespace heming {

// One running client per user: an advisory lock on a file in the private window
// directory, held for as long as this object lives. The kernel releases it when the
// process ends, however it ends.
class SingleInstanceLock {
 public:
  enum class Result {
    kOnlyInstance,    // the lock is ours
    kAlreadyRunning,  // another client holds it
    kUnchecked,       // the lock could not be tried (reason on standard error)
  };

  SingleInstanceLock() = default;
  ~SingleInstanceLock();
  SingleInstanceLock(const SingleInstanceLock&) = delete;
  SingleInstanceLock& operator=(const SingleInstanceLock&) = delete;

  Result Acquire();
  void Release();

 private:
  int fd_ = -1;
};

}  // namespace heming

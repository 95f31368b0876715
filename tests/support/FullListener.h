// FullListener: a loopback listener whose accept queue is full and never drained, so that
// a further client's handshake is never answered (a server too busy to accept).
#pragma once

#include <vector>

class FullListener {
public:
  FullListener();
  ~FullListener();
  FullListener(const FullListener&) = delete;
  FullListener& operator=(const FullListener&) = delete;

  // The queue filled: a connect to Port() now waits for an answer that never comes.
  bool Full() const { return full_; }
  int Port() const { return port_; }

private:
  int fd_ = -1;
  int port_ = 0;
  bool full_ = false;
  std::vector<int> fillers_;  // the connections that fill the queue
};

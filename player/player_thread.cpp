/*
 * Runs a Qt event loop on a thread of its own and executes posted work there in order, through
 * context_, an object moved to that thread.
 */
#include "player/player_thread.h"

#include <algorithm>
#include <utility>

#ifdef __linux__
#include <pthread.h>
#include <sched.h>
#endif

namespace kanbelogen {
namespace {

void RequestRealTimeScheduling() {
#ifdef __linux__
  sched_param parameters{};
  parameters.sched_priority = std::min(10, sched_get_priority_max(SCHED_FIFO));
  pthread_setschedparam(pthread_self(), SCHED_FIFO, &parameters);
#endif
}

}  // namespace

PlayerThread::PlayerThread() {
  thread_.setObjectName(QStringLiteral("serial player"));
  context_ = new QObject;
  context_->moveToThread(&thread_);
  QObject::connect(&thread_, &QThread::finished, context_, &QObject::deleteLater);
  // Direct, so that it runs in the new thread as started is emitted, before the event loop takes
  // any posted work; pthread_self() is then this thread.
  QObject::connect(
      &thread_, &QThread::started, context_, [] { RequestRealTimeScheduling(); },
      Qt::DirectConnection);
  thread_.start(QThread::TimeCriticalPriority);
}

PlayerThread::~PlayerThread() {
  // After the work posted before: quit() alone may end the loop before it ran.
  Post([this] { thread_.quit(); });
  thread_.wait();
}

void PlayerThread::Post(std::function<void()> work) {
  QMetaObject::invokeMethod(context_, std::move(work), Qt::QueuedConnection);
}

}  // namespace kanbelogen

// The clock of timed recordings: due times counted from its start, never early, cut short by a stop, the
// host's events handled while time is left, and the thread's scheduling put back when the clock goes.
#include "image_clock.h"

#include <QtTest>

#include <pthread.h>
#include <sys/prctl.h>

using namespace pelta::engine::acquisition;

namespace {
struct Scheduling {
    int policy = -1;
    int priority = -1;
    long slack = -1;
    static Scheduling now() {
        Scheduling s;
        sched_param p{};
        pthread_getschedparam(pthread_self(), &s.policy, &p);
        s.priority = p.sched_priority;
        s.slack = prctl(PR_GET_TIMERSLACK, 0, 0, 0, 0);
        return s;
    }
    bool operator==(const Scheduling&) const = default;
};
} // namespace

class TestImageClock : public QObject {
    Q_OBJECT
private slots:
    void dueTimesCountFromTheStart() {
        std::atomic<bool> stop{false};
        int events = 0;
        ImageClock clock([&] { ++events; });
        for (int k = 1; k <= 5; ++k) {
            clock.waitUntil(10.0 * k, stop);
            QVERIFY2(clock.elapsedMs() >= 10.0 * k, qPrintable(QString::number(clock.elapsedMs())));
        }
        QVERIFY(events > 0); // 10 ms apart leave time for the host's events
        // A due time already past returns at once, without handling events.
        const int before = events;
        clock.waitUntil(0, stop);
        QCOMPARE(events, before);
    }

    void aStopEndsTheWait() {
        std::atomic<bool> stop{false};
        ImageClock clock([&] { stop = true; }); // the host's cancel arrives with its events
        clock.waitUntil(60'000, stop);
        QVERIFY(clock.elapsedMs() < 60'000);
        QVERIFY(stop);
    }

    void schedulingPutBack() {
        const Scheduling before = Scheduling::now();
        {
            ImageClock clock({});
            if (clock.raisedPriority()) QCOMPARE(Scheduling::now().policy, SCHED_FIFO);
            QVERIFY(Scheduling::now().slack <= 1); // a real-time thread has none
        }
        QCOMPARE(Scheduling::now(), before);
    }
};

QTEST_GUILESS_MAIN(TestImageClock)
#include "tst_image_clock.moc"

// Walking steps on a practice database: recording on a contact source (scale, orientation, failures),
// the step-table operations, combining two steps into a stored dynamic measurement, step identifiers kept
// apart from measurement identifiers, the matrix export, drawing a step, and a walk of the patient model cut
// into steps.
#include "scene_contact_source.h"

#include <colour_table.h>
#include <drawing_service.h>
#include <drawing_settings.h>
#include <matrix_export.h>
#include <messages/user_messages.h>
#include <plate/plate_table.h>
#include <plate/thresholds.h>
#include <record/image_utils.h>
#include <results/results.h>
#include <session/engine_session.h>
#include <session/record_queries.h>
#include <step_drawing.h>
#include <step_service.h>
#include <step_table.h>
#include <step_windows.h>

#include <schema/fresh_database.h>
#include <simulation/ground_truth.h>
#include <simulation/walking_scene.h>
#include <store/aliases.h>
#include <store/database.h>
#include <store/table.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QUuid>
#include <QtTest>

#include <set>

using namespace pelta::engine;

namespace {

constexpr int kSide = 48; // the sensor mat of the test home
constexpr int kDim = kSide * kSide;

using Frame = std::vector<uint8_t>;

QString scratchRoot() {
    return QDir(qEnvironmentVariable("PELTA_TEST_TMP", QDir::tempPath())).filePath(QStringLiteral("steps"));
}

// A practice home on the 48 × 48 sensor mat (kind 7) with a fresh database.
struct Home {
    QString dir;
    QString alias;
};

Home makeHome() {
    Home h;
    h.dir = QDir(scratchRoot()).filePath(QUuid::createUuid().toString(QUuid::Id128));
    QDir().mkpath(h.dir + QStringLiteral("/DATA"));
    h.alias = QStringLiteral("PBS_") + QUuid::createUuid().toString(QUuid::Id128).left(8);
    store::aliases::add(h.alias, h.dir + QStringLiteral("/DATA"));
    {
        store::Database db(h.alias, QStringLiteral("maker_") + h.alias);
        db.connect(store::Database::OpenMode::Create);
        schema::createFreshDatabase(db);
        db.disconnect();
    }
    QFile ini(h.dir + QStringLiteral("/PELTABOX.INI"));
    if (ini.open(QIODevice::WriteOnly))
        ini.write(
            "[PLATE]\r\nInterface=USB\r\nNAME=VYR4848S\r\nUsbFilter=5\r\nFilter=30\r\nCalibrateMinVal=255\r\n"
            "[DYNAMIC]\r\nFreq=100\r\nDuration=0.12\r\nNBImgMax=200\r\nNbStart=5\r\n");
    return h;
}

Frame emptyFrame() {
    return Frame(kDim, 0);
}

// A square of value v, 2·r + 1 sensors wide, centred on (column, row).
void blob(Frame& f, int column, int row, int r, uint8_t v) {
    for (int y = row - r; y <= row + r; ++y)
        for (int x = column - r; x <= column + r; ++x)
            if (x >= 0 && x < kSide && y >= 0 && y < kSide) f[static_cast<size_t>(y * kSide + x)] = v;
}

// A contact of `images` frames whose square moves by (dx, dy) sensors per image from the centre.
std::vector<Frame> movingContact(int images, double dx, double dy, uint8_t v = 100, int length = -1) {
    std::vector<Frame> frames;
    for (int k = 0; k < images; ++k) {
        Frame f = emptyFrame();
        if (length < 0 || k < length)
            blob(f, static_cast<int>(std::lround(24 + dx * k)), static_cast<int>(std::lround(24 + dy * k)), 2,
                 v);
        frames.push_back(f);
    }
    return frames;
}

int stepRows() {
    store::Table& t = *session().tmpStepTable();
    int n = 0;
    for (t.first(); !t.eof(); t.next())
        ++n;
    return n;
}

void clearSteps() {
    store::Table& t = *session().tmpStepTable();
    for (t.first(); !t.eof(); t.first())
        t.remove();
    t.flush();
}

// Sets the recording to `images` per contact at 100 images per second.
void setImagesPerContact(int images) {
    session().settings.dynFreq = 100;
    session().settings.dynDuration = images / 100.0;
}

// A stored static measurement of the sensor mat whose image is filled with `value`.
int32_t appendStatic(uint8_t value) {
    TAcqui a;
    a.Kind = kStatic;
    a.NbImages = 1;
    a.Rate = 1;
    loadPlateById(a.Plate, 7, *session().platesTable(), nullptr);
    a.DimImage = a.Plate.sensorCount;
    a.Images.assign(a.DimImage, 0);
    Frame f = emptyFrame();
    blob(f, 10, 10, 3, value);
    a.Images = f;
    return a.appendToTable(*session().dataTable());
}

// Collects the engine's user messages.
struct MessageLog {
    QStringList texts;
    MessageLog() {
        UserMessages::setHandler([this](const QString&, const QString& text, bool) {
            texts << text;
            return UserMessages::Ok;
        });
    }
    ~MessageLog() { UserMessages::setHandler({}); }
};

} // namespace

class TestSteps : public QObject {
    Q_OBJECT
    Home home_;
    ScriptedContactSource scripted_{7};

    // Records one scripted contact; the step's identifier or the code.
    int32_t record(const std::vector<Frame>& contact, bool first, uint8_t* foot = nullptr,
                   std::vector<StepValues>* values = nullptr) {
        scripted_.contacts = {contact};
        session().contactSource = &scripted_;
        uint8_t side = 0;
        std::vector<StepValues> list;
        const int32_t id = createStep(session(), first, 70.0, side, list);
        if (foot) *foot = side;
        if (values) *values = list;
        return id;
    }

private slots:
    void initTestCase() {
        home_ = makeHome();
        session().load(home_.dir);
        QCOMPARE(session().init(nullptr, home_.alias, 0), -5); // no plate driver: no frame, tables open
        QCOMPARE(session().currentPlate.kind, 7);
        QCOMPARE(int(session().currentPlate.sensorCount), kDim);
        QVERIFY(session().tmpStepTable()->isOpen());
    }
    void init() {
        scripted_.running = true;
        scripted_.fail = false;
        scripted_.stopped = false;
        scripted_.contacts.clear();
        scripted_.singleFrame.clear();
        session().contactSource = nullptr;
        session().stepScale = 0;
        setImagesPerContact(12);
        clearSteps();
    }
    void cleanupTestCase() {
        session().contactSource = nullptr;
        session().exit();
    }

    // Without a running continuous acquisition of a kind 7 or 9 platform nothing is recorded.
    void unavailable_data() {
        QTest::addColumn<int>("setup");
        QTest::newRow("no acquisition") << 0;
        QTest::newRow("acquisition stopped") << 1;
        QTest::newRow("acquisition of another platform kind") << 2;
        QTest::newRow("configured platform of kind 8") << 3;
    }
    void unavailable() {
        QFETCH(int, setup);
        ScriptedContactSource other(setup == 2 ? 8 : 7);
        other.contacts = {movingContact(12, 1, 0)};
        other.running = setup != 1;
        session().contactSource = setup == 0 ? nullptr : &other;
        const int kind = session().currentPlate.kind;
        if (setup == 3) session().currentPlate.kind = 8;
        uint8_t foot = 9;
        std::vector<StepValues> values;
        QCOMPARE(createStep(session(), true, 70, foot, values), int32_t(kStepUnavailable));
        session().currentPlate.kind = kind;
        QCOMPARE(foot, uint8_t(9));
        QVERIFY(values.empty());
        QCOMPARE(stepRows(), 0);
        QVERIFY(session().idle());
    }

    // A recording that delivers no contact leaves no step, the display options and the idle state as they
    // were, the cells drawn full, and the scale unset.
    void failingSourceLeavesNoStep() {
        scripted_.fail = true;
        session().contactSource = &scripted_;
        DisplayOptions& o = session().options;
        o.showLengthGauge = o.showPositioner = o.showPercentages = true;
        o.showMaxLine = o.showGaitLine = false;
        o.fullCells = false;
        session().settings.positioneur = 1;
        uint8_t foot = 0;
        std::vector<StepValues> values;
        QCOMPARE(createStep(session(), true, 70, foot, values), int32_t(kStepNoContact));
        QCOMPARE(stepRows(), 0);
        QVERIFY(values.empty());
        QVERIFY(o.showLengthGauge && o.showPositioner && o.showPercentages);
        QVERIFY(!o.showMaxLine && !o.showGaitLine);
        QVERIFY(o.fullCells);
        QCOMPARE(int(session().settings.positioneur), 1);
        QVERIFY(session().idle());
        QCOMPARE(session().stepScale, 0.0f);
        QVERIFY(!session().current.Loaded);
        QCOMPARE(session().current.Id, -1);
        // A source with no contact left behaves the same.
        scripted_.fail = false;
        scripted_.contacts.clear();
        QCOMPARE(createStep(session(), false, 70, foot, values), int32_t(kStepNoContact));
        QCOMPARE(stepRows(), 0);
    }

    // The parameter window of the first step: cancelled (the multiplexer's measurement ends, nothing is
    // read), confirmed with other values, or not shown (the settings apply).  Later steps do not ask.
    void parameterWindow_data() {
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("result"); // 0: a step
        QTest::addColumn<int>("n");
        QTest::newRow("cancelled") << int(WindowAnswer::Cancel) << -1 << 0;
        QTest::newRow("confirmed with 6 images") << int(WindowAnswer::Ok) << 0 << 12;
        QTest::newRow("not shown") << int(WindowAnswer::NotShown) << 0 << 24;
    }
    void parameterWindow() {
        QFETCH(int, answer);
        QFETCH(int, result);
        QFETCH(int, n);
        int asked = 0;
        setStepParameterWindow([&](EngineSettings&, StepParameters& p) {
            ++asked;
            if (answer == int(WindowAnswer::Ok)) p = {6, 0.06, 100};
            return WindowAnswer(answer);
        });
        const int32_t id = record(movingContact(12, 1, 0), true);
        if (result < 0) {
            QCOMPARE(id, int32_t(result));
            QVERIFY(scripted_.stopped);
            QCOMPARE(scripted_.contacts.size(), size_t(1)); // nothing read
            QCOMPARE(stepRows(), 0);
        } else {
            QVERIFY(id > 0);
            QCOMPARE(int(session().current.NbImages), n);
            QVERIFY(!scripted_.stopped);
            QVERIFY(record(movingContact(12, 1, 0), false) > 0);
        }
        QCOMPARE(asked, 1);
        QVERIFY(session().idle());
        setStepParameterWindow({});
    }

    // Settings that give no recording are refused before anything is read.
    void unusableSettings() {
        session().settings.dynFreq = 0;
        QCOMPARE(record(movingContact(12, 1, 0), true), int32_t(kStepCancelled));
        QCOMPARE(scripted_.contacts.size(), size_t(1));
        setImagesPerContact(500); // above NBImgMax
        QCOMPARE(record(movingContact(12, 1, 0), true), int32_t(kStepCancelled));
        QCOMPARE(stepRows(), 0);
    }

    // The first step sets the scale 0.85 × target / peak that every later step keeps (rounded to the
    // nearest, capped at 255); one result record per image of the contact.
    void stepScale_data() {
        QTest::addColumn<int>("peak");
        QTest::addColumn<bool>("first");
        QTest::addColumn<QList<int>>("stored"); // the values of the stored step, zero excepted
        QTest::newRow("first step peaking at 120") << 120 << true << QList<int>{181, 217};
        QTest::newRow("second step peaking at 150, capped") << 150 << false << QList<int>{181, 255};
    }
    void stepScale() {
        QFETCH(int, peak);
        QFETCH(bool, first);
        QFETCH(QList<int>, stored);
        auto contact = [](int p) {
            std::vector<Frame> frames = movingContact(12, 1, 0, 100);
            for (Frame& f : frames)
                f[static_cast<size_t>(24 * kSide + 24)] = static_cast<uint8_t>(p);
            return frames;
        };
        if (!first) QVERIFY(record(contact(120), true) > 0);
        const float expected = 0.85f * (255.0f / 120.0f);
        std::vector<StepValues> values;
        uint8_t foot = 0;
        const int32_t id = record(contact(peak), first, &foot, &values);
        QVERIFY(id > 0);
        QCOMPARE(session().stepScale, expected);
        const auto step = readStep(*session().tmpStepTable(), id);
        QVERIFY(step.has_value());
        QCOMPARE(step->nbImages, 24);
        QCOMPARE(step->foot, int(foot));
        QCOMPARE(step->data.size(), qsizetype(26 * kDim));
        std::set<int> seen;
        for (int i = 0; i < 12 * kDim; ++i)
            if (uint8_t(step->data[i])) seen.insert(uint8_t(step->data[i]));
        QCOMPARE(QList<int>(seen.begin(), seen.end()), stored);
        for (int i = 12 * kDim; i < 24 * kDim; ++i)
            QCOMPARE(int(uint8_t(step->data[i])), 0); // the second half stays empty
        QCOMPARE(values.size(), size_t(12));
        const TAcqui& m = session().current;
        QCOMPARE(values[3].surface, float(m.Results[3].Surface));
        QCOMPARE(values[3].pmax, float(m.Results[3].PMax));
        QVERIFY(values[3].surface > 0);
    }

    // A later step of a session whose host never recorded a first one takes the scale from itself.
    void scaleWithoutFirstStep() {
        QVERIFY(record(movingContact(12, 1, 0, 100), false) > 0);
        QCOMPARE(session().stepScale, 0.85f * 2.55f);
    }

    // The centre of pressure from image 0 to image N div 6 tells the foot and the quarter turn; afterwards
    // the walk points up (towards row 0).
    void orientation_data() {
        QTest::addColumn<double>("dx");
        QTest::addColumn<double>("dy");
        QTest::addColumn<int>("foot");
        QTest::addColumn<int>("lateral"); // sign of the sideways move after the turn
        // Turning counter-clockwise maps a move (dx, dy) to (dy, −dx); clockwise to (−dy, dx).
        QTest::newRow("larger x, smaller y: left turn, left foot") << 1.5 << -0.5 << 1 << -1;
        QTest::newRow("larger x, larger y: left turn, right foot") << 1.5 << 0.5 << 2 << 1;
        QTest::newRow("smaller x, larger y: right turn, left foot") << -1.5 << 0.5 << 1 << -1;
        QTest::newRow("smaller x, smaller y: right turn, right foot") << -1.5 << -0.5 << 2 << 1;
    }
    void orientation() {
        QFETCH(double, dx);
        QFETCH(double, dy);
        QFETCH(int, foot);
        QFETCH(int, lateral);
        uint8_t got = 0;
        const int32_t id = record(movingContact(12, dx, dy), true, &got);
        QVERIFY(id > 0);
        QCOMPARE(int(got), foot);
        const TAcqui& m = session().current;
        QCOMPARE(int(m.Foot), foot);
        QCOMPARE(m.Id, id);
        QVERIFY(m.IdSource == IdTable::Step);
        const TResultPoint p0 = m.Results[0].CG, p1 = m.Results[4].CG; // N div 6 = 4
        QVERIFY(p0.Valid && p1.Valid);
        QVERIFY2(p1.Y - p0.Y < -4.0, "the walk points up");
        QCOMPARE(signOf(p1.X - p0.X), lateral);
        // The footprint is centred: its summary's loaded rows and columns have equal margins (± 1).
        const uint8_t* summary = m.image(m.NbImages);
        int top = kSide, bottom = -1, left = kSide, right = -1;
        for (int r = 0; r < kSide; ++r)
            for (int c = 0; c < kSide; ++c)
                if (summary[r * kSide + c] > 5) {
                    top = std::min(top, r), bottom = std::max(bottom, r);
                    left = std::min(left, c), right = std::max(right, c);
                }
        QVERIFY(std::abs(top - (kSide - 1 - bottom)) <= 1);
        QVERIFY(std::abs(left - (kSide - 1 - right)) <= 1);
    }

    // Too few results: foot 1 and nothing turned.  N div 6 = 0: the second point is the origin.
    void orientationEdges() {
        TAcqui m;
        m.Kind = kDynamic;
        m.NbImages = 4;
        m.Plate.assignGeometry(session().currentPlate);
        m.DimImage = kDim;
        m.Images.assign(6 * kDim, 0);
        Frame f = emptyFrame();
        blob(f, 30, 10, 1, 100);
        std::copy(f.begin(), f.end(), m.Images.begin());
        const auto before = m.Images;
        QCOMPARE(orientStep(m), 1);
        QVERIFY(m.Images == before);
        m.calcMaxImages();
        calcResults(m);
        // P0 = (30, 10) against (0, 0): larger x and larger y → right foot, turned clockwise.
        QCOMPARE(orientStep(m), 2);
        QVERIFY(m.Images != before);
    }

    // Step-table operations: 0 delete, 1 make right, 2 make left, 3 load, others −1; an unknown step is −1
    // for every operation.
    void manageOperations_data() {
        QTest::addColumn<int>("operation");
        QTest::addColumn<int>("storedFoot");
        QTest::addColumn<int>("result");
        QTest::addColumn<int>("footAfter"); // 0: the step is gone
        QTest::newRow("0 deletes") << 0 << 1 << 1 << 0;
        QTest::newRow("1 on a right step keeps it right") << 1 << 2 << 1 << 2;
        QTest::newRow("1 on a left step makes it right") << 1 << 1 << 1 << 2;
        QTest::newRow("2 on a right step makes it left") << 2 << 2 << 1 << 1;
        QTest::newRow("2 on a left step keeps it left") << 2 << 1 << 1 << 1;
        QTest::newRow("3 loads") << 3 << 2 << 1 << 2;
        QTest::newRow("5 is unknown") << 5 << 1 << -1 << 1;
        QTest::newRow("-1 is unknown") << -1 << 1 << -1 << 1;
    }
    void manageOperations() {
        QFETCH(int, operation);
        QFETCH(int, storedFoot);
        QFETCH(int, result);
        QFETCH(int, footAfter);
        std::vector<uint8_t> data(26 * kDim, 0);
        data[5 * kDim + 100] = 77;
        const int32_t id = appendStep(*session().tmpStepTable(), 24, storedFoot, data);
        QCOMPARE(manageStep(session(), operation, id, 0), int32_t(result));
        const auto step = readStep(*session().tmpStepTable(), id);
        QCOMPARE(step.has_value() ? step->foot : 0, footAfter);
        if (operation == 3) {
            const TAcqui& m = session().current;
            QVERIFY(m.Loaded);
            QCOMPARE(m.Id, id);
            QVERIFY(m.IdSource == IdTable::Step);
            QCOMPARE(int(m.Kind), int(kDynamic));
            QCOMPARE(int(m.NbImages), 24);
            QCOMPARE(int(m.Foot), storedFoot);
            QVERIFY(m.Images == data);
        }
        for (int op : {0, 1, 2, 3, 4, 7})
            QCOMPARE(manageStep(session(), op, id + 1000, id), int32_t(-1));
    }

    // Unreadable steps (a stream that does not match N, an odd N, an empty table) never read out of range.
    void badSteps() {
        QCOMPARE(manageStep(session(), 3, 1, 0), int32_t(-1)); // empty table
        store::Table& t = *session().tmpStepTable();
        const int32_t shortData = appendStep(t, 24, 1, std::vector<uint8_t>(10 * kDim, 1));
        const int32_t hugeN = appendStep(t, 70000, 1, std::vector<uint8_t>(26 * kDim, 1));
        const int32_t negative = appendStep(t, -4, 1, std::vector<uint8_t>(26 * kDim, 1));
        for (int32_t id : {shortData, hugeN, negative}) {
            QCOMPARE(manageStep(session(), 3, id, 0), int32_t(-1));
            QCOMPARE(manageStep(session(), 4, id, id), int32_t(-1));
        }
        // An odd N: N + 2 images, halves of N div 2.
        std::vector<uint8_t> odd(9 * kDim, 0);
        for (int k = 0; k < 3; ++k)
            odd[static_cast<size_t>(k * kDim + 500)] = 90;
        const int32_t oddId = appendStep(t, 7, 1, odd);
        QCOMPARE(manageStep(session(), 3, oddId, 0), int32_t(1));
        // A right step that is shorter than the left one brings only its own contact images.
        std::vector<uint8_t> right(4 * kDim, 0);
        right[600] = 80;
        right[2 * kDim + 600] = 250; // its first summary image: never taken
        const int32_t shortRight = appendStep(t, 2, 2, right);
        const int32_t id = manageStep(session(), 4, oddId, shortRight);
        QVERIFY(id > 0);
        const TAcqui& m = session().current;
        QCOMPARE(int(m.NbImages), 6);        // the left contact's three images per half
        QCOMPARE(int(m.image(3)[600]), 227); // normalised with the left step's 90: 80 × 255 / 90
        QCOMPARE(int(m.image(4)[600]), 0);
        QCOMPARE(int(m.image(5)[600]), 0);
    }

    // Combining a left and a right step of 30 images each (N = 60): the halves keep as many images as the
    // longer contact needs, the result is normalised and stored raw or compressed by its size.
    void combine_data() {
        QTest::addColumn<int>("images");
        QTest::addColumn<int>("leftLength");
        QTest::addColumn<int>("rightLength");
        QTest::addColumn<int>("n");
        QTest::addColumn<int>("zipped");
        QTest::newRow("30 images, contacts of 10 and 14: raw") << 30 << 10 << 14 << 28 << 0;
        QTest::newRow("30 images, contacts of 30 and 5: raw") << 30 << 30 << 5 << 60 << 0;
        QTest::newRow("60 images, contacts of 45 and 50: compressed") << 60 << 45 << 50 << 100 << 1;
    }
    void combine() {
        QFETCH(int, images);
        QFETCH(int, leftLength);
        QFETCH(int, rightLength);
        QFETCH(int, n);
        QFETCH(int, zipped);
        setImagesPerContact(images);
        const int32_t left = record(movingContact(images, 0.3, -0.1, 100, leftLength), true);
        const int32_t right = record(movingContact(images, 0.3, 0.1, 100, rightLength), false);
        QVERIFY(left > 0 && right > 0);
        const auto rightStep = readStep(*session().tmpStepTable(), right);
        const int32_t id = manageStep(session(), 4, left, right);
        QVERIFY(id > 0);
        TAcqui& m = session().current;
        QCOMPARE(m.Id, id);
        QVERIFY(m.IdSource == IdTable::Data);
        QCOMPARE(int(m.NbImages), n);
        // The right half is the right step's contact, normalised with the left one.
        QCOMPARE(m.lastActiveImage(1), leftLength);
        QCOMPARE(m.lastActiveImage(2), rightLength);
        QCOMPARE(int(maxValue(m.Images.data(), static_cast<size_t>(n) * kDim).value), 255);
        const uint8_t* r0 = m.image(n / 2);
        const auto* stored = reinterpret_cast<const uint8_t*>(rightStep->data.constData());
        for (int i = 0; i < kDim; ++i)
            QCOMPARE(r0[i] != 0, stored[i] != 0);
        // Stored as a dynamic measurement of the measurement table.
        store::Table& data = *session().dataTable();
        QVERIFY(data.locate({QStringLiteral("ID_Acq")}, {id}));
        QCOMPARE(data.asInteger(QStringLiteral("TypeAcq")), int(kDynamic));
        QCOMPARE(data.asInteger(QStringLiteral("NbImages")), n);
        QCOMPARE(data.asInteger(QStringLiteral("zipped")), zipped);
        const std::vector<uint8_t> inMemory = m.Images;
        QCOMPARE(session().ensureLoaded(id, true), n);
        QVERIFY(session().current.Images == inMemory);
    }

    // A missing second step: the message, −1, nothing stored.
    void combineWithoutSecondStep() {
        MessageLog log;
        const int32_t left = record(movingContact(12, 1, 0), true);
        QVERIFY(left > 0);
        session().dataTable()->refresh();
        const int before = [] {
            store::Table& t = *session().dataTable();
            int n = 0;
            for (t.first(); !t.eof(); t.next())
                ++n;
            return n;
        }();
        QCOMPARE(manageStep(session(), 4, left, left + 500), int32_t(-1));
        QCOMPARE(log.texts,
                 QStringList{QStringLiteral("Unable to find 2nd record\nEnregistrement 2 introuvable")});
        store::Table& t = *session().dataTable();
        int after = 0;
        for (t.first(); !t.eof(); t.next())
            ++after;
        QCOMPARE(after, before);
    }

    // A step and a stored measurement with the same number are never taken for one another: the loads by
    // identifier read the measurement table, a rewrite of the current measurement is refused, a reload
    // after a threshold change keeps the step.
    void stepIdentifiersApart() {
        int32_t stepId = record(movingContact(12, 1, 0), true);
        int32_t dataId = appendStatic(200);
        while (dataId != stepId) {
            if (dataId < stepId)
                dataId = appendStatic(200);
            else
                stepId = record(movingContact(12, 1, 0), false);
        }
        TAcqui& m = session().current;
        QCOMPARE(m.Id, stepId);
        QVERIFY(m.IdSource == IdTable::Step);
        const std::vector<uint8_t> stepImages = m.Images;

        QCOMPARE(session().reloadCurrent(), 24); // the step stays
        QVERIFY(m.Images == stepImages);
        QCOMPARE(records::saveModif(session()), -1);

        std::vector<uint8_t> buffer(kDim, 0);
        QCOMPARE(records::loadData(session(), dataId, buffer.data()), 1); // loaded from the measurement table
        QCOMPARE(int(m.Kind), int(kStatic));
        QVERIFY(m.IdSource == IdTable::Data);
        QCOMPARE(int(buffer[10 * kSide + 10]), 200);
        QCOMPARE(records::loadData(session(), dataId, buffer.data()), 0); // now it is the current one

        // Loading the step again (as the step thumbnails do) and back.
        QCOMPARE(manageStep(session(), 3, stepId, 0), int32_t(1));
        QCOMPARE(m.Id, stepId);
        QVERIFY(m.IdSource == IdTable::Step);
        QCOMPARE(session().ensureLoaded(dataId), 1);
        QCOMPARE(int(m.Kind), int(kStatic));
    }

    // The matrix of a posture measurement of two images: "Picture" and the image number, then the rows;
    // values below the threshold written as 0; CR LF; no summary image.
    void matrixExport() {
        TAcqui& m = session().current;
        m = TAcqui{};
        m.Kind = kPosture;
        m.NbImages = 2;
        m.Plate.assignGeometry(session().currentPlate);
        m.DimImage = kDim;
        m.Images.assign(3 * kDim, 0);
        m.image(0)[0] = 4;           // below the threshold 5
        m.image(0)[1] = 5;           // at the threshold: written
        m.image(0)[kSide + 2] = 200; // row 1
        m.image(1)[kDim - 1] = 17;   // last cell
        m.image(2)[3] = 99;          // summary image
        m.Id = 12;
        m.Loaded = true;
        m.Threshold = 5;

        QByteArray expected;
        for (int k = 0; k < 2; ++k) {
            expected += "Picture" + QByteArray::number(k) + "\r\n";
            for (int r = 0; r < kSide; ++r) {
                for (int c = 0; c < kSide; ++c) {
                    const uint8_t v = m.image(k)[r * kSide + c];
                    expected += (v < 5 ? QByteArray("0") : QByteArray::number(v)) + ';';
                }
                expected += "\r\n";
            }
        }
        QVERIFY(expected.startsWith("Picture0\r\n0;5;0;"));

        const QString file =
            QDir(scratchRoot())
                .filePath(QStringLiteral("matrix-%1.txt").arg(QUuid::createUuid().toString(QUuid::Id128)));
        MessageLog log;
        qputenv(kSaveFileVariable, file.toLocal8Bit());
        QCOMPARE(exportMatrix(session()), 1);
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), expected);
        QCOMPARE(log.texts, QStringList{QStringLiteral("Export completed successfully.")});

        qputenv(kSaveFileVariable,
                QDir(scratchRoot()).filePath(QStringLiteral("no/such/dir/m.txt")).toLocal8Bit());
        QCOMPARE(exportMatrix(session()), -4);
        qunsetenv(kSaveFileVariable);
        QCOMPARE(exportMatrix(session()), -3); // no dialog and no file named: cancelled
        qputenv(kSaveFileVariable, file.toLocal8Bit());
        m.Kind = kCoupled;
        QCOMPARE(exportMatrix(session()), -2);
        m.Kind = kPosture;
        m.forget();
        QCOMPARE(exportMatrix(session()), -1);
        qunsetenv(kSaveFileVariable);
    }

    void lastValidImage() {
        session().current = TAcqui{};
        QCOMPARE(pelta::engine::lastValidImage(session(), 1), -1);
        QVERIFY(record(movingContact(12, 1, 0, 100, 7), true) > 0);
        QCOMPARE(pelta::engine::lastValidImage(session(), 1), 7);
        QCOMPARE(pelta::engine::lastValidImage(session(), 2), 0);
        QCOMPARE(pelta::engine::lastValidImage(session(), 3), -1);
    }

    // One frame's centre of pressure; the current measurement is not replaced by the snapshot.  A frame with
    // nothing on it has none.
    void readKiroCG() {
        double x = -1, y = -1;
        session().contactSource = nullptr;
        QCOMPARE(pelta::engine::readKiroCG(session(), x, y), -1); // no continuous reading, no plate hardware
        session().contactSource = &scripted_;
        QCOMPARE(pelta::engine::readKiroCG(session(), x, y), -1); // the source reads nothing
        scripted_.singleFrame = emptyFrame();
        x = y = -1;
        QCOMPARE(pelta::engine::readKiroCG(session(), x, y), -4);
        QCOMPARE(x, 0.0);
        QCOMPARE(y, 0.0);
        blob(scripted_.singleFrame, 30, 12, 2, 100);
        const int32_t before = session().current.Id;
        QCOMPARE(pelta::engine::readKiroCG(session(), x, y), 1);
        QCOMPARE(x, 30.0);
        QCOMPARE(y, 12.0);
        QCOMPARE(session().current.Id, before);
    }

    // Drawing a step: its summary image on the canvas, into "_system.bmp", or the codes.
    void drawStepCodes() {
        EngineSession& s = session();
        const int32_t id = record(movingContact(12, 1, 0), true);
        QVERIFY(id > 0);
        s.drawingInitialised = false;
        QCOMPARE(drawStep(s, 0, id), int32_t(-2));

        QImage canvas(120, 120, QImage::Format_RGB32);
        canvas.fill(Qt::magenta);
        QPainter painter(&canvas);
        setDrawingCanvas(true);
        s.drawingWindow = &painter;
        s.drawingInitialised = true;
        s.drawingRect = {0, 0, 100, 100};

        QCOMPARE(drawStep(s, 0, id + 100), int32_t(-1)); // unknown step: the picture is cleared
        painter.end();
        QCOMPARE(canvas.pixelColor(50, 50), drawingSettings(s).colours.color(kSlotBackground));
        painter.begin(&canvas);

        s.options.showOverlays = false;
        for (int kind : {0, 1}) {
            canvas.fill(Qt::magenta);
            QCOMPARE(drawStep(s, kind, id), int32_t(1));
            QVERIFY(!s.options.showOverlays);
            QVERIFY(!s.options.showBackground);
            QCOMPARE(s.current.Id, id);
            painter.end();
            std::set<QRgb> colours;
            for (int y = 0; y < 100; y += 2)
                for (int x = 0; x < 100; x += 2)
                    colours.insert(canvas.pixel(x, y));
            QVERIFY2(colours.size() >= 2, "a footprint was drawn on the background");
            QVERIFY(!colours.count(QColor(Qt::magenta).rgb()));
            painter.begin(&canvas);
        }

        const QString dir = QDir(scratchRoot()).filePath(QUuid::createUuid().toString(QUuid::Id128));
        QDir().mkpath(dir);
        const QString cwd = QDir::currentPath();
        QDir::setCurrent(dir);
        const uint32_t background = drawingSettings(s).colours.get(kSlotBackground);
        QCOMPARE(drawStep(s, 2, id), int32_t(1));
        QDir::setCurrent(cwd);
        QImage saved(QDir(dir).filePath(QStringLiteral("_system.bmp")));
        QVERIFY(!saved.isNull());
        QCOMPARE(saved.size(), QSize(100, 100));
        QCOMPARE(QColor(saved.pixel(0, 0)), QColor(Qt::white));
        QCOMPARE(drawingSettings(s).colours.get(kSlotBackground), background);

        // A drawing that fails: the message with the identifier and N, −3.
        MessageLog log;
        s.drawingWindow = nullptr;
        QCOMPARE(drawStep(s, 0, id), int32_t(-3));
        QCOMPARE(log.texts, QStringList{QStringLiteral("Draw Error : \n\rId %1\n\rnb img 24\n\r").arg(id)});
        QVERIFY(!s.options.showOverlays); // put back
        painter.end();
        setDrawingCanvas(false);
        s.drawingInitialised = false;
    }

    // The patient model walks across the plate; each call records one step.  The steps found, their first
    // images and their contact times are the model's.
    void walkingSceneCutIntoSteps_data() {
        QTest::addColumn<double>("angle");
        QTest::newRow("walking towards larger x") << 90.0;
        QTest::newRow("walking towards smaller x") << -90.0;
    }
    void walkingSceneCutIntoSteps() {
        QFETCH(double, angle);
        pelta::sim::PlateGeometry g;
        g.columns = g.rows = kSide;
        g.pitchXmm = g.pitchYmm = 8.0;
        pelta::sim::WalkingParams p;
        p.seed = 7;
        p.frequency = 100;
        p.steps = 4;
        p.angleDeg = angle; // across the plate
        p.stanceSeconds = 0.7;
        p.gapSeconds = 0.3;
        const pelta::sim::WalkingScene scene(g, p);
        SceneContactSource source(scene, 7, scene.frameCount() + 10);
        session().contactSource = &source;
        setImagesPerContact(80); // a contact and most of the gap after it

        std::vector<int32_t> ids;
        std::vector<int> feet;
        for (int call = 0; call < 10; ++call) {
            uint8_t foot = 0;
            std::vector<StepValues> values;
            const int32_t id = createStep(session(), call == 0, 70.0, foot, values);
            if (id == kStepNoContact) break;
            QVERIFY(id > 0);
            QCOMPARE(values.size(), size_t(80));
            ids.push_back(id);
            feet.push_back(foot);
        }
        QCOMPARE(int(ids.size()), p.steps);
        QCOMPARE(stepRows(), p.steps);

        const double frameMs = 1000.0 / p.frequency;
        for (int k = 0; k < p.steps; ++k) {
            // The model's heel strike and toe off of step k.
            int64_t strike = -1, off = -1;
            for (int64_t f = 0; f < scene.frameCount(); ++f) {
                int step = -1;
                double phase = 0;
                if (scene.phaseAt(f, step, phase) && step == k) {
                    if (strike < 0) strike = f;
                    off = f + 1;
                }
            }
            QVERIFY(strike >= 0);
            const int64_t trigger = source.triggerFrames[static_cast<size_t>(k)];
            QVERIFY2(
                trigger >= strike && trigger <= strike + 2,
                qPrintable(QStringLiteral("step %1 starts at %2, model %3").arg(k).arg(trigger).arg(strike)));
            QCOMPARE(manageStep(session(), 3, ids[static_cast<size_t>(k)], 0), int32_t(1));
            const int length = session().current.lastActiveImage(1);
            const double contactMs = (trigger + length - strike) * frameMs;
            const double modelMs = (off - strike) * frameMs;
            QVERIFY2(
                std::abs(contactMs - modelMs) <= 2 * frameMs,
                qPrintable(
                    QStringLiteral("step %1 lasts %2 ms, model %3 ms").arg(k).arg(contactMs).arg(modelMs)));
        }
        // The feet of the model: left first, then alternating.
        for (int k = 0; k < p.steps; ++k)
            QCOMPARE(feet[static_cast<size_t>(k)],
                     scene.placementOf(k).side == pelta::sim::Side::Left ? 1 : 2);
        const int period = static_cast<int>(std::lround(1000.0 / p.frequency));
        QCOMPARE(source.intervals.front(), period); // no frame rate measured: the whole image period
    }

    // The walk the simulated plates play (the named scene) gives steps that point up once stored: the
    // model's centre of pressure moves from heel to toes across the plate, the stored step's along the
    // columns, towards row 0.
    void simulatedWalkStoredPointingUp() {
        const pelta::sim::PlateGeometry g{kSide, kSide, 8.0, 8.0};
        const auto scene = pelta::sim::makeScene("walking", g, 100.0, 5);
        QVERIFY(scene);
        const auto* walk = dynamic_cast<const pelta::sim::WalkingScene*>(scene.get());
        QVERIFY(walk);
        SceneContactSource source(*scene, 7, walk->frameCount() + 10);
        session().contactSource = &source;
        setImagesPerContact(60);
        uint8_t foot = 0;
        std::vector<StepValues> values;
        const int32_t id = createStep(session(), true, 70.0, foot, values);
        QVERIFY(id > 0);

        // The model's heel strike and late stance of the first step.
        const int64_t strike = source.triggerFrames.front();
        const int late = walk->stanceFrames() * 3 / 4;
        const auto heel = scene->truth(strike + 2), toes = scene->truth(strike + late);
        QVERIFY(heel.loaded && toes.loaded);
        const double modelAlong = toes.copColumn - heel.copColumn, modelAcross = toes.copRow - heel.copRow;

        QCOMPARE(manageStep(session(), 3, id, 0), int32_t(1));
        const TAcqui& m = session().current;
        auto cop = [&](int image) {
            return pelta::sim::measureFrame(g, pelta::sim::Frame(m.image(image), m.image(image) + kDim));
        };
        const auto storedHeel = cop(2), storedToes = cop(late);
        QVERIFY(storedHeel.loaded && storedToes.loaded);
        const double up = storedHeel.copRow - storedToes.copRow;
        const double sideways = storedToes.copColumn - storedHeel.copColumn;
        // A quarter turn keeps the length of the move: the model's progression becomes the upward one.
        QVERIFY2(up > 4 && std::abs(sideways) * 3 < up,
                 qPrintable(QStringLiteral("stored step moves %1 up, %2 sideways").arg(up).arg(sideways)));
        QVERIFY2(std::abs(modelAlong) > 3 * std::abs(modelAcross) && std::abs(modelAlong) > 4,
                 qPrintable(QStringLiteral("model moves %1, %2").arg(modelAlong).arg(modelAcross)));
        QVERIFY(std::abs(up - std::abs(modelAlong)) < 1.5);
        QCOMPARE(int(foot), walk->placementOf(0).side == pelta::sim::Side::Left ? 1 : 2);
    }
};

QTEST_MAIN(TestSteps)
#include "tst_steps.moc"

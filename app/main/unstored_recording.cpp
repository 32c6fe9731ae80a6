/*
 * Builds the two dialogs shown for a measurement recording the database did not take, and runs
 * them. After a failed store, resolveUnstored shows UnstoredRecordingBox and, each time the user
 * presses retry, asks the engine to store its kept copy again. It refreshes the message after
 * every refusal, until the store succeeds or the user closes the box. At start,
 * offerKeptRecordings lists the kept recordings through KeptRecordings and shows one
 * KeptRecordingBox per recording, described by describe(), then stores, leaves or discards each
 * one as answered. Both dialogs share the label and button helpers below, and all runs go through
 * dialogs().run.
 */
#include "unstored_recording.h"

#include "dialogs.h"
#include "engine_api.h"
#include "kept_recordings.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

namespace pelta {

namespace {

// The label wraps the whole message at a width of at least 420 pixels, and its text can be
// selected with the mouse, so the database's message can be copied out of the box.
QLabel* messageLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QStringLiteral("message"));
    label->setWordWrap(true);
    label->setMinimumWidth(420);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

// Auto-default is turned off so that only the button explicitly made default answers Enter.
// Otherwise a button in a QDialog becomes the default whenever it takes focus. Each button is
// added to the row in call order, so the call order sets the left-to-right order after the row's
// stretch.
QPushButton* button(const QString& text, const QString& name, QHBoxLayout* row, QWidget* parent) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    row->addWidget(b);
    return b;
}

// Type codes 0, 1, 2 and 4 each get a name; any other code, 3 included, reads as "de type
// inconnu".
QString typeName(int type) {
    switch (type) {
    case 0:
        return KeptRecordingBox::tr("statique");
    case 1:
        return KeptRecordingBox::tr("dynamique");
    case 2:
        return KeptRecordingBox::tr("posturologique");
    case 4:
        return KeptRecordingBox::tr("couplée");
    default:
        return KeptRecordingBox::tr("de type inconnu");
    }
}

QString describe(const KeptRecording& r) {
    const QLocale locale;
    QString text = KeptRecordingBox::tr("Une mesure %1 prise le %2 n'a pas pu être stockée dans la base de "
                                        "données :\n%3")
                       .arg(typeName(r.type), locale.toString(r.created, QLocale::ShortFormat), r.error);
    text += QStringLiteral("\n\n");
    // An invalid exam date stands for an examination that no longer exists. In that case the text
    // says the recording cannot be stored, and offerKeptRecordings disables its store button to
    // match.
    if (r.examDate.isValid())
        text += KeptRecordingBox::tr("Elle appartient à l'examen du %1 de %2.\nVoulez-vous l'enregistrer "
                                     "maintenant ?")
                    .arg(locale.toString(r.examDate, QLocale::ShortFormat), r.patient);
    else
        text += KeptRecordingBox::tr("L'examen auquel elle appartenait n'existe plus : elle ne peut pas être "
                                     "enregistrée.");
    return text;
}

} // namespace

UnstoredRecordingBox::UnstoredRecordingBox(const QString& storeError, bool kept, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("unstoredRecording"));
    setWindowTitle(programCaption());
    auto* layout = new QVBoxLayout(this);
    QString text = tr("L'enregistrement de la mesure n'a pas pu être stocké dans la base de données :\n%1")
                       .arg(storeError);
    text += QStringLiteral("\n\n");
    text +=
        kept ? tr("Il est conservé et vous sera proposé au prochain démarrage. Vous pouvez aussi réessayer "
                  "maintenant.")
             : tr("Il n'a pas pu être conservé non plus.");
    m_message = messageLabel(text, this);
    layout->addWidget(m_message);
    auto* row = new QHBoxLayout;
    row->addStretch();
    // Without a kept copy there is nothing to retry, so m_retry stays null and the default below
    // falls to the close button.
    if (kept) {
        m_retry = button(tr("&Réessayer"), QStringLiteral("retry"), row, this);
        connect(m_retry, &QPushButton::clicked, this, &QDialog::accept);
    }
    m_close = button(tr("&Fermer"), QStringLiteral("close"), row, this);
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
    (m_retry ? m_retry : m_close)->setDefault(true);
    layout->addLayout(row);
}

StoreOutcome resolveUnstored(QWidget* parent, EngineApi& engine, int code) {
    // Only the two not-stored codes open the box; any other code goes back with an empty kept
    // path, so the caller sees it unchanged.
    if (code != kEngineNotStored && code != kEngineNotKept) return {code, {}};
    // Only kEngineNotStored means the engine kept a copy. For kEngineNotKept the path stays empty,
    // so the box offers no retry and the first answer ends the loop.
    const QString kept = code == kEngineNotStored ? engine.lastKept() : QString();
    QString error = engine.storeError();
    for (;;) {
        // A new box is built on each pass so that it shows the latest error. Closing it, or having
        // no kept copy, returns the original code.
        UnstoredRecordingBox box(error, !kept.isEmpty(), parent);
        if (dialogs().run(&box) != QDialog::Accepted || kept.isEmpty()) return {code, {}};
        const int id = engine.storeKept(kept);
        // A positive id is the new measurement. It is returned with the kept path so the caller
        // can discard that file once the row refers to the measurement.
        if (id > 0) return {id, kept};
        // A new database refusal shows the database's own message again; any other negative code
        // gets a message that carries the code.
        if (id == kEngineNotStored) {
            error = engine.storeError();
        } else {
            // The kept file cannot be read back (it stays for the next start as it is).
            error = UnstoredRecordingBox::tr("La mesure conservée n'a pas pu être relue (code %1).").arg(id);
        }
    }
}

KeptRecordingBox::KeptRecordingBox(const QString& description, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("keptRecording"));
    setWindowTitle(programCaption());
    auto* layout = new QVBoxLayout(this);
    m_message = messageLabel(description, this);
    layout->addWidget(m_message);
    auto* row = new QHBoxLayout;
    row->addStretch();
    m_store = button(tr("&Enregistrer"), QStringLiteral("store"), row, this);
    m_later = button(tr("&Plus tard"), QStringLiteral("later"), row, this);
    m_discard = button(tr("&Supprimer"), QStringLiteral("discard"), row, this);
    m_store->setDefault(true);
    connect(m_store, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_later, &QPushButton::clicked, this, &QDialog::reject);
    // done(kDiscard) closes with 2, a result apart from Accepted and Rejected, so the caller can
    // tell "&Supprimer" from the other two buttons.
    connect(m_discard, &QPushButton::clicked, this, [this] { done(kDiscard); });
    layout->addLayout(row);
}

int offerKeptRecordings(QWidget* parent, DataModule& data, EngineApi& engine) {
    KeptRecordings service(data, engine);
    const Result<QList<KeptRecording>> list = service.list();
    // If the list cannot be read, the error is shown and nothing is offered, so the count is 0.
    if (!list) {
        dialogs().error(parent, list.message(), programCaption());
        return 0;
    }
    int stored = 0;
    for (const KeptRecording& r : list.value()) {
        KeptRecordingBox box(describe(r), parent);
        // A recording whose examination is gone cannot be stored, so its store button is off and
        // "&Plus tard" answers Enter instead.
        box.storeButton()->setEnabled(r.examDate.isValid());
        if (!r.examDate.isValid()) box.laterButton()->setDefault(true);
        // Accepted stores the recording and counts it only on success. kDiscard deletes it only
        // after confirmation. Rejected, which covers "&Plus tard" and Escape, or a refused
        // confirmation, leaves it kept, so it is offered again at the next start.
        const int answer = dialogs().run(&box);
        if (answer == QDialog::Accepted) {
            const Result<int> id = service.store(r);
            if (id)
                ++stored;
            else
                dialogs().error(parent, id.message(), programCaption());
        } else if (answer == KeptRecordingBox::kDiscard &&
                   dialogs().confirmDeletion(parent,
                                             KeptRecordingBox::tr("Voulez-vous supprimer définitivement "
                                                                  "cette mesure ?"))) {
            const Status s = service.discard(r);
            if (!s) dialogs().error(parent, s.message(), programCaption());
        }
    }
    return stored;
}

} // namespace pelta

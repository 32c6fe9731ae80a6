// A recording the database refused. The engine keeps it whole in the practice home's rescue folder (see
// EngineApi); the windows here say so with the database's message, try again at the user's word, and at the
// next start offer every kept recording for storing.
#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;

namespace pelta {

class DataModule;
class EngineApi;

// The message of a refused recording: what happened and the database's message, with "&Réessayer" (when the
// recording was kept) and "&Fermer". Accepted: try again.
class UnstoredRecordingBox : public QDialog {
    Q_OBJECT
public:
    // `kept`: the engine kept the recording (kEngineNotStored); else it could not (kEngineNotKept).
    UnstoredRecordingBox(const QString& storeError, bool kept, QWidget* parent = nullptr);
    QLabel* message() const { return m_message; }
    QPushButton* retryButton() const { return m_retry; } // null when the recording was not kept
    QPushButton* closeButton() const { return m_close; }

private:
    QLabel* m_message = nullptr;
    QPushButton* m_retry = nullptr;
    QPushButton* m_close = nullptr;
};

// The end of a new measurement's storing, after the engine's result `code`.
struct StoreOutcome {
    int id = -1;  // the stored measurement (> 0), else the engine's code
    QString kept; // the kept recording that became `id`: to discard once the row points at the measurement
};

// When `code` is kEngineNotStored or kEngineNotKept: shows the box (through dialogs().run) and, while the
// user asks, stores the kept recording again; the box comes back with the new message after each refusal.
// Any other code is returned as it is, nothing shown.
StoreOutcome resolveUnstored(QWidget* parent, EngineApi& engine, int code);

// The start's question for one kept recording: which measurement it is, why it was not stored, and
// "&Enregistrer" (accepted), "&Plus tard" (rejected), "&Supprimer" (done with kDiscard).
class KeptRecordingBox : public QDialog {
    Q_OBJECT
public:
    enum { kDiscard = 2 };
    KeptRecordingBox(const QString& description, QWidget* parent = nullptr);
    QLabel* message() const { return m_message; }
    QPushButton* storeButton() const { return m_store; }
    QPushButton* laterButton() const { return m_later; }
    QPushButton* discardButton() const { return m_discard; }

private:
    QLabel* m_message = nullptr;
    QPushButton* m_store = nullptr;
    QPushButton* m_later = nullptr;
    QPushButton* m_discard = nullptr;
};

// Offers each kept recording of the engine in turn (the question above; "&Supprimer" asks for confirmation
// first). Returns the number stored.
int offerKeptRecordings(QWidget* parent, DataModule& data, EngineApi& engine);

} // namespace pelta

/*
 * Builds the source chooser from a drive combo, a directory-only tree over a QFileSystemModel, a
 * list of the directory's files matching the mask, the path line and a hidden reason label. The
 * path line drives the rest: picking a drive or clicking a directory writes it, and each change of
 * its text refills the file list through showDirectory, which also selects the tree entry, picks
 * the preferred or first file and emits filesChanged once.
 */
#include "source_chooser.h"

#include <QComboBox>
#include <QDir>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRegularExpression>
#include <QStorageInfo>
#include <QStyle>
#include <QTreeView>
#include <QVBoxLayout>

namespace basetool {

SourceChooser::SourceChooser(QStringList mask, FileChoice choice, QWidget* parent)
    : QWidget(parent)
    , m_mask(std::move(mask))
    , m_choice(choice) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_drives = new QComboBox(this);
    m_drives->setObjectName(QStringLiteral("drives"));
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes())
        if (volume.isValid() && volume.isReady()) m_drives->addItem(volume.rootPath());
    // The home folder is put first when no volume root equals it, so the combo starts on it.
    if (m_drives->findText(QDir::homePath()) < 0) m_drives->insertItem(0, QDir::homePath());
    m_drives->setCurrentIndex(0);
    layout->addWidget(m_drives);
    auto* lists = new QHBoxLayout;
    m_model = new QFileSystemModel(this);
    // The tree lists directories only; the file list is read separately from QDir in
    // showDirectory.
    m_model->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    m_model->setRootPath(QString());
    m_dirs = new QTreeView(this);
    m_dirs->setObjectName(QStringLiteral("directories"));
    m_dirs->setModel(m_model);
    for (int c = 1; c < m_model->columnCount(); ++c)
        m_dirs->hideColumn(c);
    m_dirs->header()->hide();
    m_files = new QListWidget(this);
    m_files->setObjectName(QStringLiteral("files"));
    m_files->setSelectionMode(choice == FileChoice::One ? QAbstractItemView::SingleSelection
                                                        : QAbstractItemView::NoSelection);
    lists->addWidget(m_dirs, 2);
    lists->addWidget(m_files, 1);
    layout->addLayout(lists);
    m_edit = new QLineEdit(this);
    m_edit->setObjectName(QStringLiteral("source"));
    layout->addWidget(m_edit);
    m_reason = new QLabel(this);
    m_reason->setObjectName(QStringLiteral("reason"));
    m_reason->setWordWrap(true);
    // Plain text so a reason is shown literally, never as markup.
    m_reason->setTextFormat(Qt::PlainText);
    QPalette warning = m_reason->palette();
    warning.setColor(QPalette::WindowText, QColor(0xa0, 0x10, 0x10));
    m_reason->setPalette(warning);
    m_reason->hide();
    layout->addWidget(m_reason);

    connect(m_drives, &QComboBox::currentTextChanged, this, [this](const QString& root) {
        m_dirs->setRootIndex(m_model->index(root));
        setSource(root);
    });
    connect(m_dirs, &QTreeView::clicked, this,
            [this](const QModelIndex& index) { setSource(m_model->filePath(index)); });
    connect(m_edit, &QLineEdit::textChanged, this, [this](const QString& text) { showDirectory(text); });
    connect(m_files, &QListWidget::currentRowChanged, this, [this] {
        // In None mode the list has no selection, so row changes emit nothing.
        if (m_choice == FileChoice::One) emit filesChanged();
    });
    // The drive connection is made after the first drive was selected, so the tree's root is set
    // here directly; the path line stays empty.
    m_dirs->setRootIndex(m_model->index(m_drives->currentText()));
}

bool SourceChooser::matches(const QStringList& mask, const QString& name) {
    return std::any_of(mask.begin(), mask.end(), [&](const QString& m) {
        // Each entry is anchored to the whole name: "*.mdb" matches "BASE.MDB" but not
        // "base.mdb.bak"; an empty mask matches nothing.
        const QRegularExpression re(QRegularExpression::wildcardToRegularExpression(m),
                                    QRegularExpression::CaseInsensitiveOption);
        return re.match(name).hasMatch();
    });
}

QString SourceChooser::source() const {
    return m_edit->text().trimmed();
}

void SourceChooser::setSource(const QString& source) {
    // Setting the same text emits no textChanged, so the list is refreshed directly, e.g. when a
    // directory already shown is clicked again.
    if (m_edit->text() == source) {
        showDirectory(source);
        return;
    }
    m_edit->setText(source); // textChanged shows the directory
}

QStringList SourceChooser::files() const {
    QStringList out;
    for (int i = 0; i < m_files->count(); ++i)
        out << m_files->item(i)->text();
    return out;
}

QString SourceChooser::chosenFile() const {
    const QListWidgetItem* item = m_files->currentItem();
    // Empty in None mode or with no current item; otherwise the name is joined to the trimmed
    // path.
    if (m_choice != FileChoice::One || !item) return {};
    return QDir(source()).filePath(item->text());
}

void SourceChooser::chooseFile(const QString& name) {
    // MatchFixedString compares without regard to case; an unknown name leaves the choice
    // unchanged.
    const QList<QListWidgetItem*> found = m_files->findItems(name, Qt::MatchFixedString);
    if (!found.isEmpty()) m_files->setCurrentItem(found.first());
}

void SourceChooser::setReason(const QString& reason) {
    m_reason->setText(reason);
    m_reason->setVisible(!reason.isEmpty());
}

QString SourceChooser::reason() const {
    return m_reason->isVisible() ? m_reason->text() : QString();
}

void SourceChooser::showDirectory(const QString& dir) {
    const QSignalBlocker quiet(m_files); // one filesChanged for the whole list
    // Without the blocker, clear and setCurrentItem would each emit currentRowChanged, and so
    // filesChanged.
    m_files->clear();
    const QDir d(dir.trimmed());
    // An empty or missing path leaves the list empty, and filesChanged is still emitted.
    if (!dir.trimmed().isEmpty() && d.exists()) {
        for (const QString& entry : d.entryList(QDir::Files | QDir::Hidden, QDir::Name))
            if (matches(m_mask, entry)) m_files->addItem(entry);
        const QModelIndex index = m_model->index(d.absolutePath());
        if (index.isValid()) m_dirs->setCurrentIndex(index);
    }
    if (m_choice == FileChoice::One && m_files->count() > 0) {
        // Example: with preferred "b.mdb" and files "a.mdb", "B.MDB", the second is chosen; with
        // no match the first.
        const QList<QListWidgetItem*> preferred = m_preferred.isEmpty()
                                                      ? QList<QListWidgetItem*>()
                                                      : m_files->findItems(m_preferred, Qt::MatchFixedString);
        m_files->setCurrentItem(preferred.isEmpty() ? m_files->item(0) : preferred.first());
    }
    emit filesChanged();
}

} // namespace basetool

#include "source_chooser.h"

#include <QComboBox>
#include <QDir>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QStorageInfo>
#include <QTreeView>
#include <QVBoxLayout>

namespace basetool {

SourceChooser::SourceChooser(QStringList mask, QWidget* parent)
    : QWidget(parent)
    , m_mask(std::move(mask)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_drives = new QComboBox(this);
    m_drives->setObjectName(QStringLiteral("drives"));
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes())
        if (volume.isValid() && volume.isReady()) m_drives->addItem(volume.rootPath());
    if (m_drives->findText(QDir::homePath()) < 0) m_drives->insertItem(0, QDir::homePath());
    m_drives->setCurrentIndex(0);
    layout->addWidget(m_drives);
    auto* lists = new QHBoxLayout;
    m_model = new QFileSystemModel(this);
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
    m_files->setSelectionMode(QAbstractItemView::NoSelection);
    lists->addWidget(m_dirs, 2);
    lists->addWidget(m_files, 1);
    layout->addLayout(lists);
    m_edit = new QLineEdit(this);
    m_edit->setObjectName(QStringLiteral("source"));
    layout->addWidget(m_edit);

    connect(m_drives, &QComboBox::currentTextChanged, this, [this](const QString& root) {
        m_dirs->setRootIndex(m_model->index(root));
        setSource(root);
    });
    connect(m_dirs, &QTreeView::clicked, this,
            [this](const QModelIndex& index) { setSource(m_model->filePath(index)); });
    connect(m_edit, &QLineEdit::textChanged, this, [this](const QString& text) { showDirectory(text); });
    m_dirs->setRootIndex(m_model->index(m_drives->currentText()));
}

QString SourceChooser::source() const {
    return m_edit->text().trimmed();
}

void SourceChooser::setSource(const QString& source) {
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

void SourceChooser::showDirectory(const QString& dir) {
    m_files->clear();
    const QDir d(dir.trimmed());
    if (!dir.trimmed().isEmpty() && d.exists()) {
        for (const QString& entry : d.entryList(QDir::Files | QDir::Hidden, QDir::Name))
            if (std::any_of(m_mask.begin(), m_mask.end(),
                            [&](const QString& m) { return m.compare(entry, Qt::CaseInsensitive) == 0; }))
                m_files->addItem(entry);
        const QModelIndex index = m_model->index(d.absolutePath());
        if (index.isValid()) m_dirs->setCurrentIndex(index);
    }
    emit filesChanged();
}

} // namespace basetool

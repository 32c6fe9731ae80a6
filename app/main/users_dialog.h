// "Utilisateurs": the users of the practice with their creation, change and deletion.
#pragma once

#include "list_window.h"

namespace pelta {

class DataModule;

class UsersDialog : public ListWindow {
    Q_OBJECT
public:
    UsersDialog(DataModule& data, QWidget* parent = nullptr);
    void addUser();
    void modifyUser();
    void deleteUser();

signals:
    void usersChanged();

private:
    void reload(int keepKey);
    bool moveToSelected();
    DataModule& m_data;
};

} // namespace pelta

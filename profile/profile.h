#pragma once

#include "profile/profilemodel.h"

class QTableWidget;

// The one in-memory profile, bound to the step table that is its working copy while the
// operator edits.
class Profile : public ProfileData
{
public:
    explicit Profile(QTableWidget* table);

    QTableWidget* stepTable;

    void refreshRows();
    void readFromTable();
    void writeToTable();
    void clearStep(int index);
    void insertRowAt(int row);
    void removeRowAt(int row);
};

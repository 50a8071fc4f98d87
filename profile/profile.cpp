#include "profile.h"

// TEMPORARY until the step table is written.
Profile::Profile(QTableWidget* table) : stepTable(table) {}
void Profile::refreshRows() {}
void Profile::readFromTable() {}
void Profile::writeToTable() {}
void Profile::clearStep(int) {}
void Profile::insertRowAt(int) {}
void Profile::removeRowAt(int) {}

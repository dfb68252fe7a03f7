/*
 * Puts the shared row background into a cell and skips a null cell.
 */
#include "raid/RaidRow.h"

#include "core/ListCell.h"

void RaidRow::addFrame(eng::TableViewCell* cell, int depth) {
    if (!cell) return;
    ListCell::addFrame(cell, kFrame, {250, 70}, depth);
}

#pragma once

#include <QtGlobal>

#include <functional>

// Runs work(from, to) over the lines [first, end) in blocks of consecutive lines, side by
// side on a few threads where there are enough lines to share, and returns when every
// block is done. Each block is handed to one call only, so work may write the lines of its
// own block without a lock; what it reads of other lines must not change meanwhile.
//
// The names tools edit each line on its own; at 100,000 lines the edits themselves (new
// strings, Unicode case tables) take several times longer than handing the finished lines
// to the editor, so sharing them out is what keeps a tool quick on a long list.
void forEachLineBlock(qsizetype first, qsizetype end,
                      const std::function<void(qsizetype from, qsizetype to)> &work);

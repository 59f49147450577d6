// A quick reader for the plain GIF pictures the program ships: one image
// covering the whole picture, rows in order, no transparency. It spares the first window
// Qt's image plugins (found, loaded and asked in turn) and their slower
// general decoder.
#pragma once

#include <QByteArray>
#include <QImage>

namespace pirvo3 {

// The first image of a GIF as RGB32, or a null image when the data is not
// such a picture or is damaged: Qt's reader then gets the file, and the
// error it gives is the one to report.
QImage readPlainGif(const QByteArray& data);

}  // namespace pirvo3

/*
 * Loads a picture, with one fallback, before it touches the label, so a failed load throws and
 * leaves the label as it was.
 */
#include "loadbackground.h"

#include <dberror.h>
#include <udm.h>

#include <QLabel>
#include <QPixmap>

void LoadBackground(const Tdm &dm, QLabel *image)
{
    QPixmap picture;
    if (!picture.load(dm.caleFundal) && !picture.load(QStringLiteral("fundal.jpg")))
        throw zv::db::DbError(QStringLiteral("Imaginea de fundal nu poate fi incarcata: %1").arg(QStringLiteral("fundal.jpg")));
    image->setScaledContents(dm.strech);
    image->setPixmap(picture);
}

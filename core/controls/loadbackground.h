#pragma once

class QLabel;
class Tdm;

/// Shows the shared background picture (`dm.caleFundal`, else "fundal.jpg" in the current
/// folder) in `image`, stretched when `dm.strech`. Throws zv::db::DbError when neither loads.
void LoadBackground(const Tdm &dm, QLabel *image);

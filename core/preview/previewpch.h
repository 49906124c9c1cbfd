#pragma once
// Precompiled header of the report preview.
#include <QAction>
#include <QDialog>
#include <QImage>
#include <QPrinter>
#include <QScrollArea>
#include <QString>
#include <QToolButton>
#include <QWidget>

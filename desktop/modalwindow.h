// Showing and hiding the windows that keep the main window disabled while shown
// (note editor, purge window, about box).
#pragma once

class QWidget;

// Disables mainWindow (when there is one), then shows window in front, centred
// over centreOver, or on the screen when centreOver is null.
void ShowOverMainWindow(QWidget* window, QWidget* mainWindow, const QWidget* centreOver);
// Hides window, enables mainWindow and brings it to the front.
void ReturnToMainWindow(QWidget* window, QWidget* mainWindow);

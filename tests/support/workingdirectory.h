// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDir>
#include <QString>

// Makes a directory the process's working directory and goes back on destruction: the program
// looks for its English catalogue in the folder it is started in.
class WorkingDirectory
{
public:
    explicit WorkingDirectory(const QString &path) : m_previous(QDir::currentPath())
    {
        m_entered = QDir::setCurrent(path);
    }
    ~WorkingDirectory() { QDir::setCurrent(m_previous); }
    WorkingDirectory(const WorkingDirectory &) = delete;
    WorkingDirectory &operator=(const WorkingDirectory &) = delete;
    bool entered() const { return m_entered; }

private:
    QString m_previous;
    bool m_entered = false;
};

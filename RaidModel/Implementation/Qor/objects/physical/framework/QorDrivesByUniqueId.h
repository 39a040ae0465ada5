// The hard drives of one framework-family controller by their framework
// unique id, for the building of its logical drives: each logical drive
// takes the drives whose id equals that of a member of its array, and with
// an index open the controller's drives are collected and sorted once for
// all of them, not once per logical drive.
//
// Open one over a stretch of building that adds and removes no hard drive;
// where none is open for the controller, the drives are collected afresh.
#pragma once

#include <unordered_map>
#include <string>
#include <vector>

class QorAdapter;
class QorHardDrive;

class QorDrivesByUniqueId {
public:
    explicit QorDrivesByUniqueId(QorAdapter* controller);
    ~QorDrivesByUniqueId();
    QorDrivesByUniqueId(const QorDrivesByUniqueId&) = delete;
    QorDrivesByUniqueId& operator=(const QorDrivesByUniqueId&) = delete;

    // The controller's hard drives whose unique id is `id`, in the order
    // of the controller's sorted drive collection, into `drives` (whose
    // storage serves again).
    static void drivesOf(QorAdapter* controller, const std::string& id, std::vector<QorHardDrive*>& drives);
    // Whether an index over the controller is open on this thread.
    static bool isOpenFor(const QorAdapter* controller);

private:
    QorAdapter* m_controller;
    QorDrivesByUniqueId* m_outer;
    std::unordered_map<std::string, std::vector<QorHardDrive*>> m_drives;
};

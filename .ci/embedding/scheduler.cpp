/*
 * Exits with success only if a controller over a new, empty calendar reports itself active and
 * finds no next occurrence.
 */
#include <almanac/scheduler/AlmanacController.h>

#include <QCoreApplication>

int main(int argc, char **argv)
{
    const QCoreApplication application(argc, argv);
    qz::AlmanacController controller(qz::Almanac::create());
    controller.setIsActive(true);
    return controller.isActive() && !controller.nextEventOccurrence() ? EXIT_SUCCESS : EXIT_FAILURE;
}

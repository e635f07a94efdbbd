/*
 * Lists the four groups of starting events and calls under their content names, each as references
 * to other records.
 */
#include "game/content/StandardEventsContent.h"

namespace weekwise::content {

void StandardEventsContent::Describe(FieldVisitor& v) {
    v.List("initialScheduledEvents", MakeRefList(initialScheduledEvents));
    v.List("initialPreActionScheduleEvents", MakeRefList(initialPreActionScheduleEvents));
    v.List("initialCalls", MakeRefList(initialCalls));
    v.List("tutorialCalls", MakeRefList(tutorialCalls));
}

} // namespace weekwise::content

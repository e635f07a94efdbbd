/*
 * Describes a search result to a FieldVisitor: its text, then two lists of stat changes held by
 * value, whose elements share one description.
 */
#include "game/content/LaptopResearchResult.h"

#include "game/content/ActionData.h"

namespace weekwise::content {

void LaptopResearchResult::Describe(FieldVisitor& v) {
    auto describeChange = [](FieldVisitor& fv, world::StatChangeData& c) {
        content::Describe(fv, c);
    };
    v.Text("Text", Text);
    v.List("statsEffected", MakeEmbeddedList(statsEffected, describeChange));
    v.List("statsEffectedTeaser", MakeEmbeddedList(statsEffectedTeaser, describeChange));
}

} // namespace weekwise::content

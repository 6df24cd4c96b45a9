/*
 * Edits elements through key paths and setters and checks what comes of it: the stored value, the
 * undo history, the change signals and the serialized message. The tests clear `history`, make an
 * edit, let it `settle` into a step, and then undo and redo it. Others cover values out of range,
 * locked elements, fills that keep data for several types, and gradients without stops. The random
 * test joins these edits in long sequences and compares whole messages, because single edits
 * cannot show how one step disturbs another.
 */
#include <easel/element/QZCustomScaleEditor.h>
#include <figura/tests/element/ElementFixture.h>
#include <outside/wireform/graphics.pb.h>
#include <platform/KeyPath.h>

#include <google/protobuf/util/field_comparator.h>
#include <google/protobuf/util/message_differencer.h>

#include <random>

namespace qz::test {
namespace {

using ElementEditing = ElementFixture;

// Compares two messages field by field. Floating-point numbers match when they differ by at most
// 1e-6, or by a 1e-9 share of their size: near 5000 that share allows 5e-6. On failure the result
// carries the list of differing fields.
testing::AssertionResult isNear(const wire::Graphics_Element &actual, const wire::Graphics_Element &expected)
{
    using namespace google::protobuf::util;
    // Declared outside the inner block because the differencer only points to it, so it must live
    // longer.
    DefaultFieldComparator numbers;
    numbers.set_float_comparison(DefaultFieldComparator::APPROXIMATE);
    numbers.SetDefaultFractionAndMargin(1e-9, 1e-6);
    std::string report;
    {
        MessageDifferencer differencer;
        differencer.set_field_comparator(&numbers);
        // The report has to be requested before `Compare`, which fills it in.
        differencer.ReportDifferencesToString(&report);
        if (differencer.Compare(actual, expected))
            return testing::AssertionSuccess();
    }
    return testing::AssertionFailure() << report;
}

TEST_F(ElementEditing, EachEditOfALoadedElementIsOneNamedStep)
{
    // The edits run in this order on one element, and later ones rest on earlier ones: the fill
    // becomes a gradient before its colours are set, and a media fill before its picture's scale
    // behaviour. An empty name means that the edit can be undone but its step has no title.
    const struct
    {
        QString keyPath;
        QVariant value;
        QString name;
    } edits[] = {
        {"name", "Title", "Set Name"},
        {"rotation", 30, "Rotate"},
        {"opacity", 0.5, "Set Opacity"},
        {"boundsOriginX", 5, "Move"},
        {"boundsOriginY", 6, "Move"},
        {"boundsSizeWidth", 70, "Resize"},
        {"boundsSizeHeight", 80, "Resize"},
        {"isAspectRatioLocked", true, "Lock Aspect Ratio"},
        {"isAspectRatioLocked", false, "Unlock Aspect Ratio"},
        {"fill.colorData.color", QColor(Qt::red), "Set Fill Color"},
        {"fill.type", QVariant::fromValue(QZGraphicFillType::gradient), "Change Fill"},
        {"fill.gradientData.firstColor", QColor(Qt::red), "Set Gradient Color"},
        {"fill.gradientData.secondColor", QColor(Qt::green), "Set Gradient Color"},
        {"fill.gradientData.angle", 45, "Set Gradient Angle"},
        {"fill.type", QVariant::fromValue(QZGraphicFillType::media), "Change Fill"},
        {"fill.mediaData.mediaFill", QVariant::fromValue(QZMediaFill::create(QZMediaFillType::image)),
         "Set Media Fill"},
        {"fill.mediaData.mediaFill.imageProperties.scaleBehavior", QVariant::fromValue(QZScaleBehavior::customScale),
         "Set Scale Behavior"},
        {"sourceRotation", 75, "Source Rotation"},
        {"stroke.enabled", true, "Change Stroke Type"},
        {"stroke.width", 9, "Set Stroke Width"},
        {"stroke.color", QColor(Qt::red), "Set Stroke Color"},
        {"shadow.enabled", true, ""},
        {"shadow.angle", 360, ""},
        {"shadow.offset", 4, ""},
        {"shadow.radius", 0, ""},
        {"shadow.color", QColor(Qt::red), ""},
        {"shadow.opacity", 1, ""},
        {"feather.type", QVariant::fromValue(QZGraphicFeatherType::outside), ""},
        {"featherRadius", 0.5, ""},
    };
    // The round trip through the message gives an element as it is after loading; it needs an
    // owner again before its edits can reach `history`.
    element = QZGraphicElement::fromProtoData(element->protoData());
    element->setOwner(this);
    for (const auto &[keyPath, value, name] : edits) {
        SCOPED_TRACE(keyPath.toStdString());
        // Starting each round with an empty history lets a single undo prove that the edit made
        // exactly one step.
        history.removeAllActions();
        const QVariant before = valueForKeyPath(element.get(), keyPath);
        // A key path that cannot be set stops the test here, since the following checks would then
        // only see an untouched element.
        ASSERT_TRUE(setValueForKeyPath(element.get(), keyPath, value));
        settle();
        EXPECT_EQ(history.undoActionName(), name);
        history.undo();
        EXPECT_TRUE(valueForKeyPath(element.get(), keyPath) == before);
        // Nothing is left after one undo, so the edit was not split into several steps.
        EXPECT_FALSE(history.canUndo());
        EXPECT_EQ(history.redoActionName(), name);
        history.redo();
        EXPECT_TRUE(valueForKeyPath(element.get(), keyPath) == value);
        EXPECT_EQ(history.undoActionName(), name);
    }
}

TEST_F(ElementEditing, ValuesOutOfRangeAreCorrectedAndUndoable)
{
    QZGraphicShadow &shadow = *element->shadow();
    const auto values = [&] { return std::tuple(shadow.angle(), shadow.offset(), shadow.radius(), shadow.opacity()); };
    const auto before = values();
    // Angles wrap by whole turns: -30 + 360 = 330, and 370 - 360 = 10. Exactly 360 is kept as it
    // is, as the key path test above shows.
    shadow.setAngle(-30);
    EXPECT_EQ(shadow.angle(), 330);
    shadow.setAngle(370);
    EXPECT_EQ(shadow.angle(), 10);
    // Offset, radius and opacity are held at the nearest allowed value instead of wrapping: -4 and
    // -1 become 0, and 1.5 becomes 1.
    shadow.setOffset(-4);
    shadow.setRadius(-1);
    shadow.setOpacity(1.5);
    EXPECT_EQ(std::tuple(shadow.offset(), shadow.radius(), shadow.opacity()), std::tuple(0, 0, 1));
    settle();
    // The five setter calls since the start settle into one step, so a single undo brings all four
    // values back.
    history.undo();
    EXPECT_EQ(values(), before);
    history.redo();
    EXPECT_EQ(values(), std::tuple(10, 0, 0, 1));
    history.removeAllActions();

    // Values that are not finite are ignored, not clamped: plus infinity leaves the offset at 0,
    // and no undo step is recorded.
    for (const double beyond : {qQNaN(), qInf(), -qInf()}) {
        shadow.setAngle(beyond);
        shadow.setOffset(beyond);
        shadow.setRadius(beyond);
        shadow.setOpacity(beyond);
        element->feather()->setRadius(beyond);
    }
    EXPECT_EQ(std::tuple(shadow.angle(), shadow.offset(), shadow.radius(), shadow.opacity()), std::tuple(10, 0, 0, 1));
    EXPECT_EQ(element->featherRadius(), 0.05);
    // A locked element refuses new bounds, and the empty history below shows that locking is not
    // an undo step either.
    element->setLocked(true);
    element->setBounds({0, 0, 1, 1});
    settle();
    EXPECT_FALSE(history.canUndo());

    // The feather takes its radius although the element is still locked; 1.4 is held at 1.
    element->feather()->setRadius(1.4);
    EXPECT_EQ(element->featherRadius(), 1);
    history.undo();
    EXPECT_EQ(element->featherRadius(), 0.05);
}

TEST_F(ElementEditing, SwitchingUndoOffDoesNotCount)
{
    // Two calls to switch undo off need only one to switch it on again, and making a copy in
    // between must not switch it on early.
    element->disableUndoManager();
    element->disableUndoManager();
    element->copy();
    EXPECT_FALSE(history.isUndoRegistrationEnabled());
    element->enableUndoManager();
    EXPECT_TRUE(history.isUndoRegistrationEnabled());
}

TEST_F(ElementEditing, ChangedReportsEveryListedKeyPathThroughReplacedParts)
{
    QStringList heard;
    QObject::connect(element.get(), &QZGraphicElement::changed, [&](const QString &key) { heard.append(key); });
    const auto oldStroke = element->stroke();
    // Replacing a part reports each of its keys, because the new stroke may differ in any of them.
    element->setStroke(oldStroke->copy());
    EXPECT_EQ(heard, (QStringList{"stroke.enabled", "stroke.width", "stroke.color"}));
    // The fill passes through a gradient to a picture before the keys are walked, and it keeps the
    // data of the types it leaves.
    element->fill()->setType(QZGraphicFillType::gradient);
    fillWithPicture(*element);

    const QStringList keys = element->observablePropertyKeys();
    EXPECT_EQ(keys.size(), 29);
    for (const QString &key : keys) {
        heard.clear();
        // Writes back the value just read. The setter still has to report it, and exactly once.
        EXPECT_TRUE(setValueForKeyPath(element.get(), key, valueForKeyPath(element.get(), key)));
        EXPECT_EQ(heard.count(key), 1) << key.toStdString();
    }
    heard.clear();
    // The replaced stroke must no longer be heard through the element.
    oldStroke->setWidth(1);
    element->setName("Not listed");
    EXPECT_EQ(heard, QStringList());
}

TEST_F(ElementEditing, AFillKeepsTheDataOfItsOtherTypes)
{
    QZGraphicFill &fill = *element->fill();
    fill.colorData()->setColor(Qt::red);
    EXPECT_EQ(element->selectionBorderAlpha(), 0);
    fill.setType(QZGraphicFillType::gradient);
    fill.gradientData()->setFirstColor(QColor(0, 0, 0, 51));
    fill.gradientData()->setSecondColor(QColor(0, 0, 0, 153));
    // 153 / 255 = 0.6 is the alpha of the more opaque end; the other end has 51 / 255 = 0.2.
    EXPECT_NEAR(fill.alpha(), 0.6, 1e-6);
    fill.setType(QZGraphicFillType::media);
    EXPECT_EQ(fill.alpha(), 0);
    EXPECT_FALSE(element->allowsCustomScaleEditing());
    fill.setType(QZGraphicFillType::color);
    EXPECT_EQ(fill.colorData()->color(), QColor(Qt::red));
    EXPECT_EQ(localizedName(fill.type()), "Color");

    // A fill may be without data for its current type. It then counts as fully transparent, and
    // its message names no fill type.
    fill.setColorData(nullptr);
    EXPECT_EQ(fill.alpha(), 0);
    EXPECT_EQ(fill.protoData().fill_type_case(), wire::Graphics_Fill::FILL_TYPE_NOT_SET);
}

TEST_F(ElementEditing, AGradientWithoutStopsTakesNoColourAndLeavesNothingToUndo)
{
    QZGraphicFill &fill = *element->fill();
    fill.setType(QZGraphicFillType::gradient);
    // The empty list is passed explicitly, because a gradient made without arguments has two
    // stops.
    fill.gradientData()->setGradient(std::make_shared<QZGradient>(QZGradientStopList()));
    history.removeAllActions();
    fill.gradientData()->setFirstColor(Qt::red);
    fill.gradientData()->setSecondColor(Qt::blue);
    settle();
    // With no stop to colour, the setters change nothing and the getter returns an invalid colour.
    EXPECT_FALSE(fill.gradientData()->firstColor().isValid());
    EXPECT_FALSE(history.canUndo());
}

TEST_F(ElementEditing, ALockedElementOffersNothingToEdit)
{
    const ElementPtr free = QZGraphicElement::create(QZShapeType::custom, {}, this);
    for (const QPointF point : {QPointF(10, 10), QPointF(90, 10), QPointF(90, 50)})
        free->addPathPoint({QUuid::createUuid(), point, EaselControlPointType::pathPoint, free.get()});
    EXPECT_FALSE(free->isClosed());
    // Adding points does not close the outline; that takes this call. The three points then span x
    // 10 to 90 and y 10 to 50, a box of 80 by 40.
    free->closePath();
    EXPECT_TRUE(free->isClosed());
    // Qualified because the `isNear` for messages in this unnamed namespace hides the ones for
    // geometry.
    EXPECT_TRUE(test::isNear(free->bounds(), QRectF(10, 10, 80, 40)));
    EXPECT_TRUE(free->isEditable());
    EXPECT_FALSE(element->isEditable());

    // Adding a control point the outline already has splits a segment: the new point lies halfway
    // from (90, 10) to (90, 50), at (90, 30).
    free->addPathPoint(free->controlPoints().last());
    EXPECT_EQ(free->path()->pathPoints().size(), 4);
    EXPECT_TRUE(test::isNear(free->controlPoints()[2].point(), QPointF(90, 30)));

    const ElementPtr star = decoratedStar();
    EXPECT_FALSE(star->popoverParameters().isEmpty());
    star->setLocked(true);
    free->setLocked(true);
    EXPECT_TRUE(star->popoverParameters().isEmpty());
    EXPECT_TRUE(free->controlPoints().isEmpty());
    EXPECT_FALSE(free->isEditable());
}

TEST_F(ElementEditing, RandomEditsUndoToTheFirstMessageAndRedoToTheLast)
{
    // Fixed seeds make a failing sequence repeat exactly.
    for (const unsigned seed : {1, 2, 3, 4}) {
        SCOPED_TRACE(seed);
        std::mt19937 random(seed);
        // The remainder runs from 0 to 999, and dividing by 999 lets both `low` and `high` occur.
        const auto number = [&](double low, double high) { return low + (high - low) * double(random() % 1000) / 999; };
        const auto color = [&] { return QColor::fromRgba(QRgb(random())); };
        // Kept across edits, so that other edits can fall between opening the scale editor and
        // closing it.
        std::shared_ptr<QZCustomScaleEditor> editor;

        element = QZGraphicElement::create(seed % 2 ? QZShapeType::roundedRectangle : QZShapeType::star, frame, this);
        element->fill()->setType(QZGraphicFillType::gradient);
        fillWithPicture(*element).setCustomImageBounds({80, 90, 300, 150});
        history.removeAllActions();

        const std::function<void()> edits[] = {
            [&] { element->setName(QString::number(random())); },
            [&] { element->setOpacity(number(0, 1)); },
            [&] { element->setRotation(number(-360, 360)); },
            [&] { element->setBoundsOriginX(number(-50, 500)); },
            [&] { element->setBoundsOriginY(number(-50, 500)); },
            [&] { element->setBoundsSizeWidth(number(50, 400)); },
            [&] { element->setBoundsSizeHeight(number(50, 400)); },
            [&] { element->setIsAspectRatioLocked(random() % 2); },
            [&] { element->setSourceRotation(element->rotation() + 45 * double(random() % 8)); },
            [&] {
                element->undoSourceBounds({number(0, 99), number(0, 99), number(99, 400), number(99, 400)});
            },
            [&] {
                // Two of three draws choose media outright, which keeps the picture in use; the
                // third picks among the first three types.
                element->fill()->setType(random() % 3 ? QZGraphicFillType::media : allGraphicFillTypes[random() % 3]);
            },
            [&] { element->fill()->colorData()->setColor(color()); },
            [&] { element->fill()->gradientData()->setSecondColor(color()); },
            [&] { element->stroke()->setWidth(number(0, 20)); },
            [&] { element->shadow()->setAngle(number(0, 360)); },
            [&] { element->setFeatherRadius(number(-1, 2)); },
            [&] {
                // An open editor is either detached or simply released, and the next turn opens a
                // new one, so both ways of ending it meet the history.
                if (editor && random() % 2)
                    std::exchange(editor, nullptr)->detach();
                else if (editor)
                    editor = nullptr;
                else
                    editor = std::make_shared<QZCustomScaleEditor>(element);
            },
        };

        const wire::Graphics_Element first = element->protoData();
        for (int i = 0; i < 300; ++i) {
            edits[random() % std::size(edits)]();
            // Closes the group after each edit, so that neighbouring edits are not merged into one
            // step.
            history.closeEventGroup();
        }
        const wire::Graphics_Element last = element->protoData();
        while (history.canUndo())
            history.undo();
        // Near equality is enough, since undoing moves and turns brings small rounding
        // differences.
        EXPECT_TRUE(isNear(element->protoData(), first));
        while (history.canRedo())
            history.redo();
        EXPECT_TRUE(isNear(element->protoData(), last));
    }
}

TEST(Gradient, StopsAreSpacedEvenlyUnlessEachHasALocation)
{
    const auto positions = [](const QZGradientStopList &stops) {
        QList<double> list;
        for (const auto &stop : stops)
            list.append(stop->position);
        return list;
    };
    // Two locations for three colours do not match, so they are dropped and the stops are spaced
    // evenly.
    EXPECT_EQ(positions(QZGradientStop::create({Qt::red, Qt::green, Qt::blue}, {0.2, 0.3})), (QList{0.0, 0.5, 1.0}));
    // With one location for each colour they are used, but brought into range: -0.5 and NaN become
    // 0, and 1.5 becomes 1.
    EXPECT_EQ(positions(QZGradientStop::create({Qt::red, Qt::green, Qt::blue}, {-0.5, qQNaN(), 1.5})),
              (QList{0.0, 0.0, 1.0}));
    EXPECT_EQ(positions(QZGradient().stops()), (QList{0.0, 0.0}));
    EXPECT_EQ(QZGradient(Qt::red, Qt::blue).gradientValue()->stops(), (QGradientStops{{0, Qt::red}, {1, Qt::blue}}));
    EXPECT_EQ(createGradient({Qt::red, Qt::green, Qt::blue, Qt::black}, {0.5, 0.5, 1, 1})->stops().size(), 4)
        << "both colours of a hard edge are kept";

    QZGradient empty{QZGradientStopList()};
    empty.setFirstColor(Qt::red);
    EXPECT_FALSE(empty.firstColor().isValid());
    // Without stops there is no Qt gradient to paint with, so the result is empty.
    EXPECT_FALSE(empty.gradientValue());
}

} // namespace
} // namespace qz::test

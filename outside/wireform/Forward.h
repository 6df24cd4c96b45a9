#pragma once

// The messages by name only, for headers: a generated header costs seconds in every file that includes it.

namespace google::protobuf {
class Message;
class Timestamp;
} // namespace google::protobuf

namespace qz::wire {

// basic.pb.h
class DisplayMode;
class URL;
class UUID;

// geometry.pb.h
class Graphics_Point;
class Graphics_Rect;
class Graphics_Size;

// graphics.pb.h
class Graphics_Color;
class Graphics_Element;
class Graphics_Feather;
class Graphics_Fill;
class Graphics_Gradient;
class Graphics_Gradient_ColorStop;
class Graphics_Path;
class Graphics_Path_BezierPoint;
class Graphics_Path_Shape;
class Graphics_Shadow;
class Graphics_Stroke;
enum Graphics_Feather_TypeEnum : int;
enum Graphics_Gradient_TypeEnum : int;
enum Graphics_Path_Shape_TypeEnum : int;
enum Graphics_Shadow_TypeEnum : int;
enum Graphics_Stroke_TypeEnum : int;

// media.pb.h
class Media;
class Media_AudioDevice;
class Media_AudioProperties;
class Media_Audio_Channel;
class Media_Audio_Channel_Output;
class Media_DrawingProperties;
class Media_LiveVideoProperties;
class Media_TransportProperties;
class Media_VideoDevice;
class Media_VideoProperties;
enum Media_DrawingProperties_NativeRotationType : int;
enum Media_ScaleAlignment : int;
enum Media_ScaleBehavior : int;
enum Media_VideoDevice_TypeEnum : int;
enum Media_VideoProperties_FieldType : int;

// calendar.pb.h
class Calendar;
class Calendar_Event;
class Calendar_Event_Action;
enum Calendar_Event_DayOfWeek : int;

} // namespace qz::wire

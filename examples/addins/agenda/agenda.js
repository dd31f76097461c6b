// Agenda builder: turns a list of topics into an agenda slide and one slide
// per topic, and counts what the presentation holds.
//
// Ribbon callbacks run while the host waits for them, so they may use the
// presentation directly.

var topics = ['Welcome and goals', 'Quarter in review', 'Roadmap', 'Questions'];

// Slide layouts of the presentation application.
var LAYOUT_TITLE = 1;
var LAYOUT_TEXT = 2;
var LAYOUT_TITLE_ONLY = 11;
var TEXT_ORIENTATION_HORIZONTAL = 1;

var slidesBuilt = 0;

function setText(shape, text) {
  shape.TextFrame.TextRange.Text = text;
}

// Every slide of |presentation|: the collection has no count, so the slides
// are read until one is missing.
function eachSlide(presentation, visit) {
  var slides = presentation.Slides;
  for (var index = 1; ; index++) {
    var slide = slides.Item(index);
    if (!slide) return index - 1;
    visit(slide, index);
  }
}

function buildAgenda() {
  var presentation = PresApplication().ActivePresentation;
  var slides = presentation.Slides;

  var cover = slides.Item(1);
  if (cover.Layout == LAYOUT_TITLE) {
    setText(cover.Shapes.Title, 'Team meeting');
    setText(cover.Shapes.Item(2), 'Agenda and notes');
  }

  var agenda = slides.Add(2, LAYOUT_TEXT);
  setText(agenda.Shapes.Title, 'Agenda');
  setText(agenda.Shapes.Item(2), topics.join('\r'));

  for (var i = 0; i < topics.length; i++) {
    var slide = slides.Add(3 + i, LAYOUT_TITLE_ONLY);
    setText(slide.Shapes.Title, (i + 1) + '. ' + topics[i]);
    var notes = slide.Shapes.AddTextbox(TEXT_ORIENTATION_HORIZONTAL, 36, 140, 648, 300);
    notes.Name = 'Notes';
    setText(notes, 'Owner: tbd');
  }
  slidesBuilt += topics.length + 1;
  console.log('agenda: added ' + (topics.length + 1) + ' slides to ' + presentation.Name);
  window.UpdateRibbon('agendaStatus');
}

function countShapes() {
  var presentation = PresApplication().ActivePresentation;
  var shapes = 0;
  var slides = eachSlide(presentation, function (slide) {
    shapes += slide.Shapes.Count;
  });
  var text = presentation.Name + ': ' + slides + ' slide(s), ' + shapes + ' shape(s)';
  console.log('agenda: ' + text);
  return text;
}

// Ribbon callbacks answer with a text or a boolean, as the ribbon expects.
function onRibbonLoad(controlId) {
  console.log('agenda: ribbon loaded');
  return true;
}

function onBuildAgenda(controlId) {
  buildAgenda();
  return true;
}

function onCountShapes(controlId) {
  alert(countShapes());
  return true;
}

function getAgendaStatus(controlId) {
  return slidesBuilt ? slidesBuilt + ' slide(s) built' : topics.length + ' topics ready';
}

console.log('agenda: page ready with ' + topics.length + ' topics');

[playlist]
File1=http://radio.example/aurora
Title1=Radio Aurora - live = always
Length1=-1
  File2=music/02 Salt & Cedar.mp3
  Title2=Nightjar Quartet - Salt & Cedar
  Length2=312
File3=music/03.mp3
Title3=
Length3=
File4=music/04.mp3
Title4=Long Set
Length4=7384
NumberOfEntries=4
Version=2
